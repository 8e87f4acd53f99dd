/*
 * Prints a fixed notice to standard output and exits with status zero.
 */
#include <cstdio>

int main() {
    std::puts("Velquist: the window is not built yet.");
    return 0;
}
