// Counts the checks of a test program, names each one that fails, and ends
// with the closing line "N passed, N failed".
#pragma once

#include <cstdio>
#include <string>

class Tally {
public:
    void check(bool ok, const std::string& what) {
        if (ok) {
            ++passed_;
        } else {
            ++failed_;
            std::printf("FAILED: %s\n", what.c_str());
        }
    }

    int finish() const {
        std::printf("%d passed, %d failed\n", passed_, failed_);
        return failed_ == 0 ? 0 : 1;
    }

private:
    int passed_ = 0;
    int failed_ = 0;
};
