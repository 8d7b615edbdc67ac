/* A plug-in's library as the code keep meets one (te_keep_library_resident): a run() the cycle
   would call, and the constants it reads, 3 MB less 64 kB: the room of three record rings, with the
   library's code, where a normal user's memory-lock limit (8 MB) leaves about 0.5 MB once the
   cycle's code and six rings are locked. Built a second time with 128 kB of constants (the light
   plug-in): the room of one ring, which a limit that holds the cycle's code and two rings still has. */

#ifndef HEAVY_BYTES
#define HEAVY_BYTES ((3u << 20) - (64u << 10))
#endif

const unsigned char heavy_table[HEAVY_BYTES] = {1};

float heavy_run(unsigned at)
{
    return (float)heavy_table[at % HEAVY_BYTES];
}
