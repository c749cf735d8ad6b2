// Placeholder: replaced by the simulated board.
extern "C" __attribute__((visibility("default"))) int EbShutdown() { return 1; }
