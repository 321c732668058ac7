/* The address book: starts the toolkit and runs the book.
 *   cc address_book.c main.c $(pkg-config --cflags --libs tavolux) -o address_book
 */
#include <stdio.h>

#include "address_book.h"
#include "tavolux.h"

int main(void) {
    if (Tvx_init(4, 3, 2000) != TVX_OK) {
        printf("Tavolux: %s\n", Tvx_error_text(TVX_NO_ROOM));
        return 1;
    }
    return address_book_run();
}
