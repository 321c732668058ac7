/*
 * The form example as a program of its own:
 *   cc form.c main.c $(pkg-config --cflags --libs tavolux) -o form
 */
int form_main(void *ctx);

int main(void) { return form_main(0); }
