// The viewer's display fixture in pick mode, with a person at the map.
#ifndef TESTS_TERROV_VIEWER_PICKTESTFIXTURE_H
#define TESTS_TERROV_VIEWER_PICKTESTFIXTURE_H

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <Vk/VkErrorDialog.h>

#include "tests/terrov/viewer/MapUser.h"
#include "tests/terrov/viewer/ViewerTestFixture.h"

//! A map opened and put in pick mode.
class PickTest : public ViewerTest {
protected:
    bool openInPickMode(const terrovtest::GridMap& map, const std::string& viewMap)
    {
        if (!open(map, viewMap)) {
            const char* error = getTheErrorDialog()->lastMessage();
            ADD_FAILURE() << (error ? error : "no error shown");
            return false;
        }
        // MapUser keeps the bare viewer pointer, so each opening makes a new one for the viewer it
        // has just got.
        _user.reset(new terrovtest::MapUser(_viewer));
        return _user->pickMode();
    }

    // The map's regions with a text column "tag" (backslash escapes
    // decoded) and the view map body; "$DIR" stands for the folder in both.
    bool openWithLabels(const terrovtest::GridMap& map, const std::vector<std::string>& labels,
                        std::string viewMap)
    {
        _map.reset(new terrovtest::MapDir(map));
        std::string data;
        // One tab-separated row per region, in the column order of the input block below: name, h,
        // tag. With nFine 2 and labels {"a"} the rows are r0, 1, a and r1, 2 with an empty tag.
        for (unsigned i = 0; i < map.nFine; i++)
            data += "r" + std::to_string(i) + "\t" + std::to_string(i + 1) + "\t" +
                    (i < labels.size() ? labels[i] : "") + "\n";
        // Runs before the data is written and the configuration is put together, so both get the
        // real folder. Each search starts again at the front, so the folder's own name must not
        // contain "$DIR".
        for (std::string* text : {&viewMap, &data})
            for (size_t at; (at = text->find("$DIR")) != std::string::npos;)
                text->replace(at, 4, _map->dir());
        _map->write("labels.data", data);
        const std::string config = _map->write(
            "labels.terrov", "input {\n    file \"" + _map->dir() +
                                 "/labels.data\";\n    options backslash on;\n    string name;\n"
                                 "    double h;\n    string tag;\n}\nview map {\n"
                                 "    map objects \"" + _map->dir() + "/map.hierarchy\";\n" +
                                 viewMap + "\n}\n");
        // A second call in the same test parses into the holder that is already there.
        if (!_holder) _holder = terrovtest::newHolder();
        if (!_holder->parseFile(config.c_str())) {
            const char* error = getTheErrorDialog()->lastMessage();
            ADD_FAILURE() << (error ? error : "no error shown");
            return false;
        }
        _viewer = terrovtest::viewerOf(_holder);
        // Pick mode is clicked only after a first frame; 0 as the earlier count lets any frame do.
        if (!_viewer || !terrovtest::waitForFrame(ex(), 0)) return false;
        _user.reset(new terrovtest::MapUser(_viewer));
        return _user->pickMode();
    }

    // Reads _map, so a map folder has to exist before the call.
    std::string path(const std::string& name) const { return _map->dir() + "/" + name; }
    //! The file's text ("" when it cannot be read).
    static std::string contents(const std::string& path)
    {
        std::ifstream in(path);
        std::stringstream text;
        // From a file that did not open this inserts nothing and only sets the stream's fail bit,
        // so the result is "".
        text << in.rdbuf();
        return text.str();
    }

    // Null until a map has been opened; replaced at each opening.
    std::unique_ptr<terrovtest::MapUser> _user;
};

#endif
