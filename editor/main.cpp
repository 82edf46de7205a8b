// The editor's entry point. Until the application frame exists it only reports
// what it is and that the framework links and starts.
#include <cstdio>

#include "generic/core/string.h"

int main(int argc, char** argv) {
    vhcore::STRING name("Corvane editor");
    std::printf("%s %s\n", name.c_str(), CORVANE_VERSION);
    for (int i = 1; i < argc; ++i) std::printf("ignored argument: %s\n", argv[i]);
    return 0;
}
