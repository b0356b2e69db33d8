/*
 * Ties an XvfbProcess to the test environment's set-up and tear-down and overwrites DISPLAY with
 * its name.
 */
#include "tests/support/PrivateXServer.h"

#include <cstdlib>

void PrivateXServer::SetUp()
{
    _server = std::make_unique<XvfbProcess>(_screen);
    ASSERT_FALSE(_server->display().empty()) << "Xvfb did not start";
    setenv("DISPLAY", _server->display().c_str(), 1);
}

void PrivateXServer::TearDown()
{
    _server.reset();
}
