/* The address book: its whole program but the start, so that a test can run
 * it headless. */
#ifndef ADDRESS_BOOK_H
#define ADDRESS_BOOK_H

/* Runs the address book on a started toolkit (4 slots, 3 save pages, 2000
 * cells or more) until the user leaves it; 0. */
int address_book_run(void);

#endif
