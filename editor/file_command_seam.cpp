/*
 * Holds the one command table, both entries null until filled.
 */
#include "editor/file_command_seam.h"

FileCommandSeam* GetFileCommandSeam() {
    static FileCommandSeam seam{};
    return &seam;
}
