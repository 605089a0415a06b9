// Program entry. The drawing editor is not assembled yet; until it is, say plainly what exists.
#include <cstdio>

int main(int, char**) {
    std::printf("Tessalyne 5.02 32-bit\n"
                "The drawing editor is not built yet: this build holds the foundation libraries "
                "and their tests only (run ./test.sh).\n");
    return 0;
}
