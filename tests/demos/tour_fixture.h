// The tour started headless, with a person at its keyboard.
#pragma once

#include "person.h"
#include "tour.h"
#include "window/window.h"

class Tour : public Headless {
protected:
    Person person;
    void SetUp() override {
        Headless::SetUp();
        ASSERT_EQ(tour_start(), 0);
        person.sit_down();
    }
    // Leaves the menu loop through Generali / Uscita.
    void then_leave() { person.press(alt('G')).type("U").press(kEnter); }
};
