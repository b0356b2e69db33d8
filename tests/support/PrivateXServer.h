// An X server of a test program's own, for screens the shared display
// fixture does not offer (an 8-bit PseudoColor screen, where colour
// allocation can fail). Register it as a global test environment; it sets
// DISPLAY before the first test.
#ifndef TESTS_SUPPORT_PRIVATEXSERVER_H
#define TESTS_SUPPORT_PRIVATEXSERVER_H

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/support/XvfbProcess.h"

//! Starts Xvfb with one screen of the given geometry ("640x480x8") for the
//! life of the test program.
class PrivateXServer : public ::testing::Environment {
public:
    explicit PrivateXServer(std::string screen) : _screen(std::move(screen)) {}
    void SetUp() override;
    void TearDown() override;

private:
    std::string _screen;
    std::unique_ptr<XvfbProcess> _server;
};

#endif
