/*
 * Keeps, for each opened server, a table of numbered paths, each a list of nodes with a transfer
 * flag, and turns calls on them into calls on the one BoardVideoOutput. A caller opens a server,
 * picks nodes, joins them in a path and then sets controls or begins the transfer; a control is
 * reached only through a path that holds its node. Screen and timing settings live in the output
 * and so are shared by all servers, while the sync value stays with its server.
 */
#include "platform/board/VideoLibrary.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/board/BoardSwitches.h"
#include "platform/board/BoardVideoOutput.h"

namespace {

// Per thread, so vlPerror prints the calling thread's own last failure. A successful call leaves
// it as it was, so it means something only right after a call has failed.
thread_local std::string lastError = "no error";

constexpr int deviceNumber = 1;
constexpr int syncUnset = 0x10000000;

int fail(const char* reason)
{
    lastError = reason;
    return -1;
}

// Packs type, class and number into one int: VL_DRN, VL_SCREEN, 0 gives (2 << 16) | (4 << 8) | 0 =
// 0x20400. VL_ANY is negative and becomes number 0, so asking for any screen drain yields the same
// node as asking for number 0.
VLNode nodeId(int type, int nodeClass, int number)
{
    return (type << 16) | (nodeClass << 8) | (number < 0 ? 0 : number & 0xff);
}

bool isScreenDrain(VLNode node)
{
    return node == nodeId(VL_DRN, VL_SCREEN, 0);
}

struct Path {
    std::vector<VLNode> nodes;
    bool transferring = false;
};

}  // namespace

// The lock guards the path table, the numbering and the stored controls; device is filled in
// before the server is handed out, so vlGetDeviceList passes its address on without locking. Path
// numbers only count up, so a destroyed path's number is not reused.
struct VLServerImpl {
    std::mutex lock;
    std::map<VLPath, Path> paths;
    VLPath nextPath = 1;
    std::map<std::pair<VLNode, int>, VLControlValue> controls;
    VLDevice device{};
};

VLServer vlOpenVideo(const char* name)
{
    if (name && *name) {
        fail("no such video server");
        return nullptr;
    }
    VLServer server = new VLServerImpl;
    std::strcpy(server->device.name, "nbx");
    server->device.dev = deviceNumber;
    return server;
}

int vlCloseVideo(VLServer server)
{
    if (!server) return fail("no server");
    // The numbers are copied out first because vlDestroyPath takes the same non-recursive lock and
    // erases from the map being walked.
    std::vector<VLPath> open;
    {
        std::lock_guard<std::mutex> hold(server->lock);
        for (auto& entry : server->paths) open.push_back(entry.first);
    }
    for (VLPath path : open) vlDestroyPath(server, path);
    delete server;
    return 0;
}

int vlGetDeviceList(VLServer server, VLDevList* list)
{
    if (!server || !list) return fail("no server");
    // With the board not installed the call still succeeds, with a count of 0. The device pointer
    // aims into the server and dies with it in vlCloseVideo.
    list->numDevices = BoardSwitches::installed() ? 1 : 0;
    list->devices = &server->device;
    return 0;
}

VLNode vlGetNode(VLServer server, int type, int nodeClass, int number)
{
    if (!server) return fail("no server");
    bool known = (type == VL_DEVICE && nodeClass == 0) ||
                 (type == VL_SRC && (nodeClass == VL_VIDEO || nodeClass == VL_SCREEN ||
                                     nodeClass == VL_MEM)) ||
                 (type == VL_DRN && (nodeClass == VL_VIDEO || nodeClass == VL_SCREEN ||
                                     nodeClass == VL_MEM));
    if (!known || number < VL_ANY || number > 2) return fail("bad node");
    return nodeId(type, nodeClass, number);
}

VLPath vlCreatePath(VLServer server, VLDev device, VLNode source, VLNode drain)
{
    if (!server) return fail("no server");
    if (device != deviceNumber || !BoardSwitches::installed()) return fail("bad device");
    // A failed vlGetNode gives -1, so its result can be passed straight in and is refused here.
    if (source <= 0 || drain <= 0) return fail("bad node");
    std::lock_guard<std::mutex> hold(server->lock);
    VLPath path = server->nextPath++;
    Path& made = server->paths[path];
    made.nodes.push_back(source);
    // Source and drain may be the same node, such as the device node passed twice to reach its
    // controls; it is then listed once.
    if (drain != source) made.nodes.push_back(drain);
    return path;
}

// Checks that each path exists and changes nothing; the first unknown number fails the whole call.
int vlSetupPaths(VLServer server, VLPath* paths, int count, int, int)
{
    if (!server || !paths || count <= 0) return fail("bad paths");
    std::lock_guard<std::mutex> hold(server->lock);
    for (int i = 0; i < count; ++i)
        if (!server->paths.count(paths[i])) return fail("bad path");
    return 0;
}

int vlAddNode(VLServer server, VLPath path, VLNode node)
{
    if (!server || node <= 0) return fail("bad node");
    std::lock_guard<std::mutex> hold(server->lock);
    auto found = server->paths.find(path);
    if (found == server->paths.end()) return fail("bad path");
    found->second.nodes.push_back(node);
    return 0;
}

namespace {

// Starts or stops the screen drain when the path holds it (lock held);
// false when the drain could not start.
bool setDrawing(Path& path, bool on)
{
    // A path without the screen drain only has its flag changed. If the drain refuses to start,
    // the return comes before the flag is set, which leaves the path idle for a later attempt.
    for (VLNode node : path.nodes)
        if (isScreenDrain(node) && !BoardVideoOutput::instance().setDrawing(on)) return false;
    path.transferring = on;
    return true;
}

}  // namespace

int vlBeginTransfer(VLServer server, VLPath path)
{
    if (!server) return fail("no server");
    std::lock_guard<std::mutex> hold(server->lock);
    auto found = server->paths.find(path);
    if (found == server->paths.end()) return fail("bad path");
    if (found->second.transferring) return fail("transfer already running");
    if (!setDrawing(found->second, true)) return fail("the screen drain cannot start");
    return 0;
}

int vlEndTransfer(VLServer server, VLPath path)
{
    if (!server) return fail("no server");
    std::lock_guard<std::mutex> hold(server->lock);
    auto found = server->paths.find(path);
    if (found == server->paths.end()) return fail("bad path");
    if (!found->second.transferring) return fail("no transfer running");
    setDrawing(found->second, false);
    return 0;
}

int vlDestroyPath(VLServer server, VLPath path)
{
    if (!server) return fail("no server");
    std::lock_guard<std::mutex> hold(server->lock);
    auto found = server->paths.find(path);
    if (found == server->paths.end()) return fail("bad path");
    if (found->second.transferring) setDrawing(found->second, false);
    server->paths.erase(found);
    return 0;
}

namespace {

// The path must hold the node (lock held).
bool onPath(VLServer server, VLPath path, VLNode node)
{
    auto found = server->paths.find(path);
    if (found == server->paths.end()) return false;
    for (VLNode held : found->second.nodes)
        if (held == node) return true;
    return false;
}

}  // namespace

int vlGetControl(VLServer server, VLPath path, VLNode node, int control, VLControlValue* value)
{
    if (!server || !value) return fail("no server");
    std::lock_guard<std::mutex> hold(server->lock);
    if (!onPath(server, path, node)) return fail("node not on path");
    BoardVideoOutput& output = BoardVideoOutput::instance();
    *value = VLControlValue();
    if (isScreenDrain(node)) {
        BoardVideoOutput::Screen s = output.screen();
        switch (control) {
        case VL_ORIGIN: value->xyVal.x = s.originX; value->xyVal.y = s.originY; return 0;
        case VL_OFFSET: value->xyVal.x = s.offsetX; value->xyVal.y = s.offsetY; return 0;
        case VL_SIZE: {
            int w = 0, h = 0;
            output.frame(&w, &h);
            // The product is taken before the division to keep fractions: 640 wide at zoom 1/2 is
            // 640 * 1 / 2 = 320, whereas 1 / 2 first would be 0. Each axis falls back by itself
            // when its size is 0, and vlSetControl admits only positive denominators.
            value->xyVal.x = s.width > 0 ? s.width : w * s.zoomNumerator / s.zoomDenominator;
            value->xyVal.y = s.height > 0 ? s.height : h * s.zoomNumerator / s.zoomDenominator;
            return 0;
        }
        case VL_WINDOW: value->intVal = int(s.window); return 0;
        case VL_ZOOM:
            value->fractVal.numerator = s.zoomNumerator;
            value->fractVal.denominator = s.zoomDenominator;
            return 0;
        default: return fail("bad control");
        }
    }
    if (node == nodeId(VL_DRN, VL_VIDEO, 0) && control == VL_TIMING) {
        value->intVal = output.timing();
        return 0;
    }
    if (node == nodeId(VL_DEVICE, 0, 0) && control == VL_SYNC) {
        auto found = server->controls.find({node, control});
        value->intVal = found == server->controls.end() ? syncUnset : found->second.intVal;
        return 0;
    }
    return fail("bad control");
}

int vlSetControl(VLServer server, VLPath path, VLNode node, int control, VLControlValue* value)
{
    if (!server || !value) return fail("no server");
    std::lock_guard<std::mutex> hold(server->lock);
    if (!onPath(server, path, node)) return fail("node not on path");
    BoardVideoOutput& output = BoardVideoOutput::instance();
    if (isScreenDrain(node)) {
        // The settings are changed in a copy and stored whole at the end, so a refused value or
        // control returns with the output untouched. The lock keeps two calls on this server from
        // overwriting each other's fields.
        BoardVideoOutput::Screen s = output.screen();
        switch (control) {
        case VL_ORIGIN: s.originX = value->xyVal.x; s.originY = value->xyVal.y; break;
        case VL_OFFSET: s.offsetX = value->xyVal.x; s.offsetY = value->xyVal.y; break;
        case VL_SIZE:
            if (value->xyVal.x < 0 || value->xyVal.y < 0) return fail("bad size");
            s.width = value->xyVal.x;
            s.height = value->xyVal.y;
            break;
        // Going through unsigned keeps an id with its top bit set from being sign-extended when it
        // widens to unsigned long.
        case VL_WINDOW: s.window = unsigned(value->intVal); break;
        case VL_ZOOM:
            if (value->fractVal.numerator <= 0 || value->fractVal.denominator <= 0)
                return fail("bad zoom");
            s.zoomNumerator = value->fractVal.numerator;
            s.zoomDenominator = value->fractVal.denominator;
            break;
        default: return fail("bad control");
        }
        output.setScreen(s);
        return 0;
    }
    if (node == nodeId(VL_DRN, VL_VIDEO, 0) && control == VL_TIMING) {
        if (value->intVal != BoardVideoOutput::NTSC && value->intVal != BoardVideoOutput::PAL)
            return fail("bad timing");
        output.setTiming(value->intVal);
        return 0;
    }
    if (node == nodeId(VL_DEVICE, 0, 0) && control == VL_SYNC) {
        server->controls[{node, control}] = *value;
        return 0;
    }
    return fail("bad control");
}

void vlPerror(const char* prefix)
{
    std::fprintf(stderr, "%s: %s\n", prefix ? prefix : "", lastError.c_str());
}
