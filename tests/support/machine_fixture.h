// A test fixture that starts the machine on a ROM image written to a temporary folder and
// stops it afterwards, with the save folder pointed into the same temporary folder.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/machine.h"
#include "tests/support/support.h"
#include "tools/headless/headless_host.h"

class MachineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        stopMachine();
        clearError();
        headlessSetSaveDirectory(temp.path().c_str());
    }
    void TearDown() override
    {
        stopMachine();
        clearError();
    }
    // Writes the image as `name` and starts the machine on it; returns startMachine's result.
    int start(const std::vector<uint8_t>& image, const std::string& name = "test.bin")
    {
        const std::string path = temp.write(name, image);
        return startMachine(path.c_str());
    }

    TempDir temp;
};
