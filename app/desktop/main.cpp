#include <cstdio>

int main() {
    std::puts("tilefall: the desktop runner is not built yet");
    return 0;
}
