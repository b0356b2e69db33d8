// A top-level window with a generated map opened in it, for the viewer's
// display tests.
#ifndef TESTS_TERROV_VIEWER_VIEWERTESTFIXTURE_H
#define TESTS_TERROV_VIEWER_VIEWERTESTFIXTURE_H

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#include <Inventor/Xt/viewers/SoXtExaminerViewer.h>

#include "terrov/app/AppHolder.h"
#include "terrov/viewer/TerrovViewer.h"
#include "tests/terrov/support/TerrovTestSupport.h"

class ViewerTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        delete _holder;
        ovktest::runFor(20);
    }

    //! Opens map with the view map body ("$DIR" stands for the map's
    //! folder) and computed columns; true when the map was shown.
    bool open(const terrovtest::GridMap& map, std::string viewMap,
              const std::string& expressions = "")
    {
        _map.reset(new terrovtest::MapDir(map));
        for (size_t at; (at = viewMap.find("$DIR")) != std::string::npos;)
            viewMap.replace(at, 4, _map->dir());
        if (!_holder) _holder = terrovtest::newHolder();
        _viewer = nullptr;
        if (!_holder->parseFile(_map->config("test.terrov", viewMap, "", expressions).c_str()))
            return false;
        _viewer = terrovtest::viewerOf(_holder);
        return _viewer && terrovtest::waitForFrame(ex(), 0);
    }

    //! Opens the world example as a user does, in its folder; true when
    //! the map was shown.
    bool openWorld()
    {
        char* old = getcwd(nullptr, 0);
        const bool entered = chdir(ORELANE_SOURCE_DIR "/examples/world") == 0;
        if (!_holder) _holder = terrovtest::newHolder();
        const bool shown = entered && _holder->parseFile("world.terrov");
        const bool back = chdir(old) == 0;
        std::free(old);
        _viewer = shown && back ? terrovtest::viewerOf(_holder) : nullptr;
        return _viewer && terrovtest::waitForFrame(ex(), 0);
    }

    SoXtExaminerViewer* ex() const { return _viewer->examinerViewer(); }

    std::unique_ptr<terrovtest::MapDir> _map;
    AppHolder* _holder = nullptr;
    TerrovViewer* _viewer = nullptr;
};

#endif
