// The video library over the board: a server listing the board's device
// ("nbx" while the board is installed), nodes picked by type, class and
// number, paths joining them, and controls on the nodes. A data path that
// holds the screen drain draws the board's output into the window of the
// drain's window control while its transfer runs. Calls answer 0 (or a
// node or path number) and -1 on failure, the reason kept for vlPerror.
#ifndef PLATFORM_BOARD_VIDEOLIBRARY_H
#define PLATFORM_BOARD_VIDEOLIBRARY_H

struct VLServerImpl;
typedef VLServerImpl* VLServer;
typedef int VLNode;
typedef int VLPath;
typedef int VLDev;

enum { VL_ANY = -1 };
//! Node types.
enum { VL_SRC = 1, VL_DRN = 2, VL_DEVICE = 3 };
//! Node classes.
enum { VL_VIDEO = 1, VL_MEM = 3, VL_SCREEN = 4 };
//! Controls.
enum {
    VL_TIMING = 1,   //!< video-out drain: 0 NTSC, 1 PAL
    VL_ORIGIN = 2,   //!< screen drain: root-window point of the drawn area
    VL_OFFSET = 3,   //!< screen drain: shift of the video in the drawn area
    VL_SIZE = 4,     //!< screen drain: drawn area
    VL_WINDOW = 8,   //!< screen drain: X window to draw into
    VL_SYNC = 22,    //!< device: its sync setting (0x10000000 until set)
    VL_ZOOM = 44,    //!< screen drain: zoom fraction
};

struct VLControlValue {
    int intVal = 0;
    struct { int x = 0, y = 0; } xyVal;
    struct { int numerator = 1, denominator = 1; } fractVal;
};

struct VLDevice {
    char name[32];
    VLDev dev;
};

struct VLDevList {
    int numDevices;
    VLDevice* devices;  //!< owned by the server
};

//! Opens the default server (`name` null); null on failure.
VLServer vlOpenVideo(const char* name);
//! Ends every transfer and frees every path.
int vlCloseVideo(VLServer server);
int vlGetDeviceList(VLServer server, VLDevList* list);
VLNode vlGetNode(VLServer server, int type, int nodeClass, int number);
VLPath vlCreatePath(VLServer server, VLDev device, VLNode source, VLNode drain);
//! Claims the paths (the usages are recorded, not enforced).
int vlSetupPaths(VLServer server, VLPath* paths, int count, int controlUsage, int streamUsage);
int vlAddNode(VLServer server, VLPath path, VLNode node);
int vlBeginTransfer(VLServer server, VLPath path);
int vlEndTransfer(VLServer server, VLPath path);
int vlDestroyPath(VLServer server, VLPath path);
int vlGetControl(VLServer server, VLPath path, VLNode node, int control, VLControlValue* value);
int vlSetControl(VLServer server, VLPath path, VLNode node, int control, VLControlValue* value);
//! Prints "prefix: reason\n" on standard error.
void vlPerror(const char* prefix);

#endif
