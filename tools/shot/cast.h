// An asciicast v2 recording of everything a program writes to its terminal:
// a header line, then one JSON line [seconds, "o", text] per read.
#pragma once

#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>

class shot_cast {
public:
    // Opens path and writes the header; false when it cannot.
    bool open(const std::string &path, int cols, int rows);
    // Records output read now. A UTF-8 character cut between two reads is
    // held until its end comes.
    void record(std::string_view bytes);
    // Writes what is held and closes the file; false when writing failed.
    bool close();
    ~shot_cast() { close(); }

private:
    void write_event(std::string_view text);
    std::FILE *file_ = nullptr;
    std::chrono::steady_clock::time_point start_;
    std::string cut_;  // the start of a character whose end has not come
    bool failed_ = false;
};
