/*
 * Checks VRML text by reading it with the toolkit. The text is first scanned for external
 * prototypes, and stub files for them go into a fresh temporary folder; then the reader parses the
 * text with that folder searched first, and the scene is walked to record the prototype instances
 * as strings. The folder is removed whether or not reading succeeded, and the records hold no
 * pointers into the scene.
 */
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

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "lib/dg/misc/DgFullPath.h"

namespace {

// A default value of each field type the stubs may declare.
std::string defaultValue(const std::string& type)
{
    static const std::map<std::string, std::string> values = {
        {"SFVec3f", "0 0 0"}, {"SFColor", "0 0 0"}, {"SFFloat", "0"}, {"SFInt32", "0"},
        {"SFBool", "FALSE"}, {"SFString", "\"\""}, {"SFRotation", "0 0 1 0"}, {"SFVec2f", "0 0"},
        {"SFNode", "NULL"}, {"SFTime", "0"}};
    auto it = values.find(type);
    // Types not in the table fall back on their prefix: MFVec3f gives an empty list "[]", any
    // other type "0".
    return it != values.end() ? it->second : type.rfind("MF", 0) == 0 ? "[]" : "0";
}

// Splits text into whitespace-separated words.
std::vector<std::string> words(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> result;
    for (std::string w; in >> w;) result.push_back(w);
    return result;
}

// Writes one stub file per prototype file the text names: for each
// EXTERNPROTO Name [ interface ] "path#Fragment", a PROTO of the
// fragment's name (else Name) with the same interface and an empty body.
bool writeStubs(const std::string& text, const std::filesystem::path& dir, std::string& error)
{
    std::map<std::string, std::string> files;
    for (size_t at = text.find("EXTERNPROTO"); at != std::string::npos; at = text.find("EXTERNPROTO", at + 1)) {
        const size_t open = text.find('[', at), close = text.find(']', open);
        const size_t quote = text.find('"', close), endQuote = text.find('"', quote + 1);
        if (open == std::string::npos || close == std::string::npos || endQuote == std::string::npos) {
            error = "an EXTERNPROTO without interface or address";
            return false;
        }
        const std::vector<std::string> head = words(text.substr(at, open - at));
        const std::vector<std::string> interface = words(text.substr(open + 1, close - open - 1));
        std::string url = text.substr(quote + 1, endQuote - quote - 1);
        std::string name = head.size() > 1 ? head[1] : "";
        // The fragment names the prototype inside the file: "a/B.wrl#C" gives the file a/B.wrl and
        // the name C. Without a fragment the declared name is used.
        const size_t hash = url.find('#');
        if (hash != std::string::npos) {
            name = url.substr(hash + 1);
            url = url.substr(0, hash);
        }
        std::string body = "PROTO " + name + " [\n";
        // The interface is read as triples of kind, type and name. Only fields carry a default in
        // a PROTO, so "field SFFloat w" becomes "field SFFloat w 0" while an eventIn is written
        // without a value.
        for (size_t i = 0; i + 2 < interface.size(); i += 3) {
            const std::string& kind = interface[i];
            body += "  " + kind + " " + interface[i + 1] + " " + interface[i + 2];
            if (kind == "exposedField" || kind == "field") body += " " + defaultValue(interface[i + 1]);
            body += "\n";
        }
        body += "] { Group {} }\n";
        // Prototypes that share a file are appended under the same key, so the file is written
        // once with all of them after a single header line.
        files[url] += body;
    }
    for (const auto& file : files) {
        const std::filesystem::path path = dir / file.first;
        std::error_code ec;
        std::filesystem::create_directories(path.parent_path(), ec);
        std::ofstream out(path);
        out << "#VRML V2.0 utf8\n" << file.second;
        // A folder that could not be created is noticed here as well, because the stream then
        // failed to open.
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
    // Marking each node on first sight lists shared nodes once and ends the recursion if node
    // fields form a loop.
    if (!node || !seen.insert(node).second) return;
    SoProtoInstance* instance = SoProtoInstance::findProtoInstance(node);
    // Ordinary nodes are not recorded and their children are not followed here; the search in
    // dgTestParseVrml visits those.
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
    // The record is stored before the held nodes are visited, which puts a holder ahead of the
    // instances in its fields.
    instances.push_back(record);
    for (SoNode* child : held) collect(child, instances, seen);
}

}  // namespace

bool dgTestParseVrml(const std::string& text, std::vector<DgTestVrmlInstance>& instances, std::string& error)
{
    instances.clear();
    // mkdtemp replaces the X characters in place, so this must be a writable array; afterwards it
    // holds the folder's path.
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
        // The directory list is shared by every SoInput, so the entry is taken out as soon as
        // reading ends, also when it failed.
        SoInput::removeDirectory(dir.c_str());
        if (!root) {
            error = "the reader refused the text";
            ok = false;
        } else {
            // The root arrives with count 0; without this reference, applying the action would
            // delete it while the paths are still needed.
            root->ref();
            SoSearchAction search;
            search.setType(SoNode::getClassTypeId());
            search.setInterest(SoSearchAction::ALL);
            // Searching all also enters children that normal traversal skips, such as the
            // unselected ones of a switch.
            search.setSearchingAll(TRUE);
            search.apply(root);
            std::set<SoNode*> seen;
            const SoPathList& paths = search.getPaths();
            for (int i = 0; i < paths.getLength(); i++)
                collect(dgFullTail(paths[i]), instances, seen);
            root->unref();
        }
    }
    // The error code form keeps a failed removal from throwing, and the result stays that of the
    // parsing.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return ok;
}
