#pragma once
// A /dev/shm of the test program's own, for the programs whose tests start JACK servers. JACK keeps
// its registry of servers, and every server's sockets and shared memory, in the machine's /dev/shm:
// two test runs on one machine (two checkouts, two suites at once) would otherwise meet in it, a
// client joining its server while another run's server starts or stops can find the registry half
// written, and a server that died without signing out keeps one of the registry's eight places.
//
// PrivateShm.cpp, linked into such a program, gives the process a mount namespace of its own with an
// empty tmpfs on /dev/shm before main runs (while the process still has one thread, as a new user
// namespace needs): as root a mount namespace alone, as anyone else inside a user namespace that maps
// the user to themself and keeps no capabilities past the mount. What the program starts (jackd, the
// studio under a desktop test) shares it; it goes with the last of them.

namespace OxbTesting {

// Whether this process runs with a /dev/shm of its own; false where the kernel refused (no user
// namespace for this user, or one it may not map themself in, which the process then never enters),
// said on standard error, and the machine's /dev/shm is used as before.
bool hasPrivateShm();

} // namespace OxbTesting
