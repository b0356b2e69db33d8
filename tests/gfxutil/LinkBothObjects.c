/* A plain C program that links the delivered texlume.o and chromafan.o (not
 * their parts) and calls every exported function once: proof that the
 * objects link without the C++ runtime and export what their headers say.
 * Runs against the Xvfb fixture; exits 0 when every check holds. */
#include "gfxutil/chromafan/chromafan.h"
#include "gfxutil/texlume/texlume.h"

#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <stdio.h>
#include <string.h>

/* Sanitizer settings as in the GoogleTest binaries (unused without them). */
const char* __asan_default_options(void) { return "detect_leaks=1"; }
/* Adjacent string literals are joined here, so ORELANE_LSAN_SUPPRESSIONS must itself be a string
   literal, not a variable. */
const char* __lsan_default_options(void)
{
    return "suppressions=" ORELANE_LSAN_SUPPRESSIONS ":print_suppressions=0";
}

static int failures = 0;

/* Counts a failure and goes on, so that one run reports all the checks that fail; main turns the
   count into the exit status. */
static void check(int ok, const char* what)
{
    if (!ok) {
        fprintf(stderr, "FAILED: %s\n", what);
        ++failures;
    }
}

static void checkChromafan(void)
{
    /* Each group of four bytes holds two pixels that share bytes 0 and 2 and have their own luma
       in bytes 1 and 3. The group 10, 20, 30, 40 becomes (30, 20, 10) and (30, 40, 10). Eight
       pixels therefore need 16 bytes in, 32 out with the 255 byte, and 24 without it. */
    const unsigned char in[16] = {10, 20, 30, 40, 10, 20, 30, 40, 10, 20, 30, 40, 10, 20, 30, 40};
    unsigned char out4[32], out3[24];
    const unsigned char first4[8] = {30, 20, 10, 255, 30, 40, 10, 255};
    const unsigned char first3[6] = {30, 20, 10, 30, 40, 10};
    check(chromafan(8, in, out4) == out4 + 32, "chromafan returns the end of its output");
    /* Offset 24 is where pixels 6 and 7 start at four bytes each; in the three-byte form below
       they start at 18. The input groups are all equal, so the last pair has the same bytes as the
       first. */
    check(memcmp(out4 + 24, first4, 8) == 0, "chromafan expands (b2, luma, b0, 255)");
    check(chromafan_p(8, in, out3) == out3 + 24, "chromafan_p returns the end of its output");
    check(memcmp(out3 + 18, first3, 6) == 0, "chromafan_p expands (b2, luma, b0)");
}

static void checkTexlume(Display* dpy)
{
    int attrs[] = {GLX_RGBA, GLX_DOUBLEBUFFER, GLX_RED_SIZE, 8, GLX_GREEN_SIZE, 8,
                   GLX_BLUE_SIZE, 8, None};
    XVisualInfo* vi = glXChooseVisual(dpy, DefaultScreen(dpy), attrs);
    XSetWindowAttributes swa;
    Window win;
    GLXContext ctx;
    int name = 0, width = -1;
    GLuint texture;

    check(vi != NULL, "a visual");
    if (vi == NULL) {
        return;
    }
    memset(&swa, 0, sizeof swa);
    swa.colormap = XCreateColormap(dpy, RootWindow(dpy, vi->screen), vi->visual, AllocNone);
    win = XCreateWindow(dpy, RootWindow(dpy, vi->screen), 0, 0, 32, 32, 0, vi->depth, InputOutput,
                        vi->visual, CWColormap, &swa);
    ctx = glXCreateContext(dpy, vi, NULL, True);
    check(ctx != NULL && glXMakeCurrent(dpy, win, ctx), "a current GL context");
    /* The GL checks need a current context; the window, colormap and visual are released below
       even when no context could be created. */
    if (ctx != NULL) {
        createTexture(&name, 640, 480, GL_RGB, 1);
        check(name != 0, "createTexture names a texture");
        /* 640 >> 9 is 1, and 480 >> 9 is 0, which is raised to 1. The width starts at -1, so a
           query that writes nothing fails the check too. */
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 9, GL_TEXTURE_WIDTH, &width);
        check(width == 1, "createTexture defines level 9 as 1 x 1");
        texture = (GLuint)name;
        glDeleteTextures(1, &texture);

        check(getFBConfig(dpy, 24) != NULL, "getFBConfig finds an 8/8/8/8 pbuffer configuration");

        /* The list names 100 and 200 are literals that glGenLists never reserved, so glIsList is
           true for them only once a list has been compiled. The two ranges of five do not overlap. */
        check(BuildVideoLists(100, 320, 200, 512, 256) == 5, "BuildVideoLists counts 5");
        check(glIsList(100) && glIsList(104), "BuildVideoLists compiles lists 100 to 104");
        check(BuildGfxLists(200, 320, 200, 512, 256, 1) == 5, "BuildGfxLists counts 5");
        check(glIsList(200) && glIsList(204), "BuildGfxLists compiles lists 200 to 204");
        glDeleteLists(100, 5);
        glDeleteLists(200, 5);
        /* GL keeps an error until it is read, so this one check covers the calls above it. It has
           to come before the context is released. */
        check(glGetError() == GL_NO_ERROR, "no GL error");
        glXMakeCurrent(dpy, None, NULL);
        glXDestroyContext(dpy, ctx);
    }
    XDestroyWindow(dpy, win);
    XFreeColormap(dpy, swa.colormap);
    XFree(vi);
}

int main(void)
{
    char display[64] = "";
    FILE* f = fopen(ORELANE_DISPLAY_FILE, "r");
    Display* dpy;

    /* Keep Mesa's driver loaded so the leak checker can name (and suppress)
     * its process-lifetime allocations. */
    dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_LAZY | RTLD_GLOBAL | RTLD_NODELETE);
    /* The width 63 leaves room for the terminating zero in the 64-byte array, and the null test
       comes first so that fscanf is not given a null stream. */
    if (f == NULL || fscanf(f, "%63s", display) != 1) {
        fprintf(stderr, "no display in %s: is the xvfb fixture running?\n", ORELANE_DISPLAY_FILE);
        return 1;
    }
    fclose(f);
    checkChromafan();
    dpy = XOpenDisplay(display);
    check(dpy != NULL, "the fixture's display opens");
    if (dpy != NULL) {
        checkTexlume(dpy);
        XCloseDisplay(dpy);
    }
    if (failures == 0) {
        printf("texlume.o and chromafan.o: every exported function works from C\n");
    }
    return failures == 0 ? 0 : 1;
}
