/* A form in UTF-8: the values typed into it and the program around it. */
#ifndef UTF8_FORM_H
#define UTF8_FORM_H

#include <stddef.h>

/* The values as the fields hand them back: UTF-8, up to 3 bytes a character. */
struct form_values {
    char name[3 * 30 + 1];
    char city[3 * 20 + 1];
    int saved; /* 1: "Salva" was chosen in the menu */
};

/* Shows the menu bar and the form over a started toolkit, takes both fields
 * and then a choice from the menu. 0, or 1 when the toolkit refused a step. */
int form_run(struct form_values *out);

#endif
