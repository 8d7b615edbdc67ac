# FFTW is only the yardstick for our own FFT; nothing in the studio links it.
target_link_libraries(bench_PlatformDSP PRIVATE fftw3)
