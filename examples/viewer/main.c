/*
 * The viewer example as a program of its own:
 *   cc viewer.c main.c $(pkg-config --cflags --libs tavolux) -o viewer
 *   ./viewer FILE
 */
int viewer_main(void *ctx);

int main(int argc, char **argv) { return viewer_main(argc > 1 ? argv[1] : 0); }
