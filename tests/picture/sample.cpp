// Writes the known screen (tests/support/known_screen.h) in every picture
// format into a folder, through the public headless API alone:
// check_pictures.py then reads the files back.
#include <cstdio>
#include <string>

#include "known_screen.h"

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fputs("usage: tvx_picture_sample FOLDER\n", stderr);
        return 2;
    }
    tvx_headless_enable();
    paint_known_screen();
    const std::string dir = argv[1];
    const struct {
        const char *name;
        int format;
    } files[] = {
        {"/known.ans", TVX_PICTURE_ANSI}, {"/known.svg", TVX_PICTURE_SVG}, {"/known.html", TVX_PICTURE_HTML}};
    for (const auto &f : files)
        if (tvx_headless_export((dir + f.name).c_str(), f.format) != TVX_SNAPSHOT_SAME) {
            std::fprintf(stderr, "cannot write %s%s\n", dir.c_str(), f.name);
            return 1;
        }
    return 0;
}
