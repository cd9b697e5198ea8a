#pragma once

#include <memory>
#include <string>
#include <vector>

// One measured case: built once, then run() processes `messages` frames per call. Every case that is
// not itself a baseline names the baseline that walks the same bytes, so its ratio comes from one run.
class BenchCase
{
public:
    virtual ~BenchCase() = default;
    virtual void run() = 0;

    std::string name;
    std::string baseline; // empty for a baseline
    int messages = 0;     // frames per run()
    long long bytes = 0;  // stream bytes per run()
};

std::vector<std::unique_ptr<BenchCase>> makeBenchCases();
