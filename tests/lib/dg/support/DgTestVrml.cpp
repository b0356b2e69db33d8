#include "tests/lib/dg/support/DgTestVrml.h"

#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/fields/SoMFNode.h>
#include <Inventor/fields/SoSFNode.h>
#include <Inventor/lists/SoFieldList.h>
#include <Inventor/lists/SoPathList.h>
#include <Inventor/misc/SoProtoInstance.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/SoFullPath.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

namespace {

// A default value of each field type the stubs may declare.
std::string defaultValue(const std::string& type)
{
    static const std::map<std::string, std::string> values = {
        {"SFVec3f", "0 0 0"}, {"SFColor", "0 0 0"}, {"SFFloat", "0"}, {"SFInt32", "0"},
        {"SFBool", "FALSE"}, {"SFString", "\"\""}, {"SFRotation", "0 0 1 0"}, {"SFVec2f", "0 0"},
        {"SFNode", "NULL"}, {"SFTime", "0"}};
    auto it = values.find(type);
    return it != values.end() ? it->second : type.rfind("MF", 0) == 0 ? "[]" : "0";
}

// Writes one stub file per prototype file the text names.
bool writeStubs(const std::string& text, const std::filesystem::path& dir, std::string& error)
{
    static const std::regex externProto("EXTERNPROTO\\s+(\\w+)\\s*\\[([^\\]]*)\\]\\s*\"([^\"#]*)(#(\\w+))?\"");
    static const std::regex field("(exposedField|field|eventIn|eventOut)\\s+(\\w+)\\s+(\\w+)");
    std::map<std::string, std::string> files;
    for (std::sregex_iterator it(text.begin(), text.end(), externProto), end; it != end; ++it) {
        const std::string name = (*it)[5].matched ? (*it)[5].str() : (*it)[1].str();
        const std::string interface = (*it)[2].str();
        std::string body = "PROTO " + name + " [\n";
        for (std::sregex_iterator f(interface.begin(), interface.end(), field); f != end; ++f) {
            const std::string kind = (*f)[1].str();
            body += "  " + kind + " " + (*f)[2].str() + " " + (*f)[3].str();
            if (kind == "exposedField" || kind == "field") body += " " + defaultValue((*f)[2].str());
            body += "\n";
        }
        body += "] { Group {} }\n";
        files[(*it)[3].str()] += body;
    }
    for (const auto& file : files) {
        const std::filesystem::path path = dir / file.first;
        std::error_code ec;
        std::filesystem::create_directories(path.parent_path(), ec);
        std::ofstream out(path);
        out << "#VRML V2.0 utf8\n" << file.second;
        if (!out) {
            error = "cannot write " + path.string();
            return false;
        }
    }
    return true;
}

// Records node's prototype instance (and those held in its node fields).
void collect(SoNode* node, std::vector<DgTestVrmlInstance>& instances, std::set<SoNode*>& seen)
{
    if (!node || !seen.insert(node).second) return;
    SoProtoInstance* instance = SoProtoInstance::findProtoInstance(node);
    if (!instance) return;
    DgTestVrmlInstance record;
    record.proto = instance->getProtoName().getString();
    SoFieldList fields;
    instance->getFields(fields);
    std::vector<SoNode*> held;
    for (int i = 0; i < fields.getLength(); i++) {
        SbName name;
        instance->getFieldName(fields[i], name);
        SbString value;
        fields[i]->get(value);
        record.fields[name.getString()] = value.getString();
        if (fields[i]->isOfType(SoSFNode::getClassTypeId())) {
            held.push_back(static_cast<SoSFNode*>(fields[i])->getValue());
        } else if (fields[i]->isOfType(SoMFNode::getClassTypeId())) {
            SoMFNode* list = static_cast<SoMFNode*>(fields[i]);
            for (int k = 0; k < list->getNum(); k++) held.push_back((*list)[k]);
        }
    }
    instances.push_back(record);
    for (SoNode* child : held) collect(child, instances, seen);
}

}  // namespace

bool dgTestParseVrml(const std::string& text, std::vector<DgTestVrmlInstance>& instances, std::string& error)
{
    instances.clear();
    char pattern[] = "/tmp/dg_test_vrml_XXXXXX";
    if (!mkdtemp(pattern)) {
        error = "no temporary folder";
        return false;
    }
    const std::filesystem::path dir(pattern);
    bool ok = writeStubs(text, dir, error);
    if (ok) {
        const std::string document = "#VRML V2.0 utf8\n" + text;
        SoInput::addDirectoryFirst(dir.c_str());
        SoInput in;
        in.setBuffer(document.data(), document.size());
        SoSeparator* root = SoDB::readAll(&in);
        SoInput::removeDirectory(dir.c_str());
        if (!root) {
            error = "the reader refused the text";
            ok = false;
        } else {
            root->ref();
            SoSearchAction search;
            search.setType(SoNode::getClassTypeId());
            search.setInterest(SoSearchAction::ALL);
            search.setSearchingAll(TRUE);
            search.apply(root);
            std::set<SoNode*> seen;
            const SoPathList& paths = search.getPaths();
            for (int i = 0; i < paths.getLength(); i++)
                collect(static_cast<SoFullPath*>(paths[i])->getTail(), instances, seen);
            root->unref();
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return ok;
}
