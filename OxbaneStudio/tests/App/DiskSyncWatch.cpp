#include "DiskSyncWatch.h"

extern "C" int fdatasync(int fd) { return DiskSyncWatch::sync(fd, "fdatasync"); }
extern "C" int fsync(int fd) { return DiskSyncWatch::sync(fd, "fsync"); }
