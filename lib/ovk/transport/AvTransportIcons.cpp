// The transport buttons' icons, one character a pixel: '.' the button's
// background ("background"), 'l' light shadow, 'd' dark shadow, 'f' the fill,
// which alone differs between the released and the pressed image.
#include "lib/ovk/transport/AvTransportIcons.h"

#include <set>

namespace {

// play, 10 x 11
const char* const playPixels[] = {
    "l.........",
    "lfl.......",
    "lfffl.....",
    "lffffl....",
    "lffffffl..",
    "lffffffffd",
    "lffffffd..",
    "lffffd....",
    "lfffd.....",
    "lfd.......",
    "d.........",
};
// reverse, 10 x 11
const char* const reversePixels[] = {
    ".........l",
    ".......lfd",
    ".....lfffd",
    "....lffffd",
    "..lffffffd",
    "lffffffffd",
    "..dffffffd",
    "....dffffd",
    ".....dfffd",
    ".......dfd",
    ".........d",
};
// stop, 10 x 10
const char* const stopPixels[] = {
    "llllllllll",
    "lffffffffd",
    "lffffffffd",
    "lffffffffd",
    "lffffffffd",
    "lffffffffd",
    "lffffffffd",
    "lffffffffd",
    "lffffffffd",
    "dddddddddd",
};
// record, 12 x 12
const char* const recordPixels[] = {
    "....llll....",
    "..llffffll..",
    ".lffffffffd.",
    ".lffffffffd.",
    "lffffffffffd",
    "lffffffffffd",
    "lffffffffffd",
    "lffffffffffd",
    ".lffffffffd.",
    ".lffffffffd.",
    "..ddffffdd..",
    "....dddd....",
};
// fastForward, 19 x 11
const char* const fastForwardPixels[] = {
    "l.........l........",
    "lfl.......lfl......",
    "lffl......lffl.....",
    "lffffl....lffffl...",
    "lfffffl...lfffffl..",
    "lfffffffd.lfffffffd",
    "lfffffd...lfffffd..",
    "lffffd....lffffd...",
    "lffd......lffd.....",
    "lfd.......lfd......",
    "d.........d........",
};
// fastReverse, 19 x 11
const char* const fastReversePixels[] = {
    "........l.........l",
    "......lfd.......lfd",
    ".....lffd......lffd",
    "...lffffd....lffffd",
    "..lfffffd...lfffffd",
    "lfffffffd.lfffffffd",
    "..dfffffd...dfffffd",
    "...dffffd....dffffd",
    ".....dffd......dffd",
    "......dfd.......dfd",
    "........d.........d",
};
// forwardOne, 12 x 13
const char* const forwardOnePixels[] = {
    "l........lll",
    "ll.......lfd",
    "lfl......lfd",
    "lffl.....lfd",
    "lffffl...lfd",
    "lfffffl..lfd",
    "lffffffd.lfd",
    "lfffffd..lfd",
    "lffffd...lfd",
    "lffd.....lfd",
    "lfd......lfd",
    "ld.......lfd",
    "d........ddd",
};
// backOne, 12 x 13
const char* const backOnePixels[] = {
    "lll........l",
    "lfd.......ld",
    "lfd......lfd",
    "lfd.....lffd",
    "lfd...lffffd",
    "lfd..lfffffd",
    "lfd.lffffffd",
    "lfd..dfffffd",
    "lfd...dffffd",
    "lfd.....dffd",
    "lfd......dfd",
    "lfd.......dd",
    "ddd........d",
};
// forwardMarker, 12 x 13
const char* const forwardMarkerPixels[] = {
    "l........lll",
    "ll.......lfd",
    "lfl......lfd",
    "lffl.....lfd",
    "lffffl...lfd",
    "lfffffl..lfd",
    "lffffffddddd",
    "lfffffd..lfd",
    "lffffd...lfd",
    "lffd.....lfd",
    "lfd......lfd",
    "ld.......lfd",
    "d........ddd",
};
// backMarker, 12 x 13
const char* const backMarkerPixels[] = {
    "lll........l",
    "lfd.......ld",
    "lfd......lfd",
    "lfd.....lffd",
    "lfd...lffffd",
    "lfd..lfffffd",
    "ddddlffffffd",
    "lfd..dfffffd",
    "lfd...dffffd",
    "lfd.....dffd",
    "lfd......dfd",
    "lfd.......dd",
    "ddd........d",
};
// gotoEnd, 16 x 13
const char* const gotoEndPixels[] = {
    "l.........ll.lll",
    "ll........ld.lfd",
    "lffl......ld.lfd",
    "lfffl.....ld.lfd",
    "lffffl....ld.lfd",
    "lffffffl..ld.lfd",
    "lfffffffd.ld.lfd",
    "lffffffd..ld.lfd",
    "lffffd....ld.lfd",
    "lfffd.....ld.lfd",
    "lffd......ld.lfd",
    "ld........ld.lfd",
    "d.........dd.ddd",
};
// gotoBeginning, 16 x 13
const char* const gotoBeginningPixels[] = {
    "lll.ll.........l",
    "lfd.ld........ld",
    "lfd.ld......lffd",
    "lfd.ld.....lfffd",
    "lfd.ld....lffffd",
    "lfd.ld..lffffffd",
    "lfd.ld.lfffffffd",
    "lfd.ld..dffffffd",
    "lfd.ld....dffffd",
    "lfd.ld.....dfffd",
    "lfd.ld......dffd",
    "lfd.ld........dd",
    "ddd.dd.........d",
};

// Indexed by the button enum, so the rows must stay in enum order; FastForward is 4 and finds the
// fifth row. Width and height must match the picture: the height limits how many strings are read,
// and both go into the image header. The last column is the fill colour of the pressed image.
const AvTransportIcon icons[] = {
    {10, 10, stopPixels, "#4040A6"},             // Stop
    {12, 12, recordPixels, "#FF0000"},           // Record
    {10, 11, playPixels, "#00FF00"},             // PlayForward
    {10, 11, reversePixels, "#00FF00"},          // PlayReverse
    {19, 11, fastForwardPixels, "#00FF00"},      // FastForward
    {19, 11, fastReversePixels, "#00FF00"},      // FastReverse
    {12, 13, forwardOnePixels, "#00FF00"},       // ForwardOne
    {12, 13, backOnePixels, "#00FF00"},          // BackOne
    {16, 13, gotoBeginningPixels, "#00FF00"},    // GotoBeginning
    {16, 13, gotoEndPixels, "#00FF00"},          // GotoEnd
    {12, 13, forwardMarkerPixels, "#00FF00"},    // ForwardMarker
    {12, 13, backMarkerPixels, "#00FF00"},       // BackMarker
};

}  // namespace

// The index is not checked, so callers must pass 0 to 11. The reference points into static data
// and stays valid for the whole run.
const AvTransportIcon& avTransportIcon(int button) { return icons[button]; }

// Builds an XPM image as text: a header line, the colour lines, then the pixel rows, in the order
// the format demands. The released play icon gives "10 11 4 1", four colours and eleven rows, 16
// strings in all; stop gives "10 10 3 1", three colours and ten rows, 14 strings.
std::vector<std::string> avTransportXpm(const AvTransportIcon& icon, bool pressed)
{
    // Collects the distinct characters of the picture. Their number goes into the header and must
    // equal the number of colour lines written below, because an XPM reader takes exactly that
    // many before it expects pixels. A new character in a picture therefore needs its own colour
    // line here.
    std::set<char> used;
    for (int y = 0; y < icon.height; ++y) {
        for (const char* p = icon.pixels[y]; *p; ++p) used.insert(*p);
    }
    std::vector<std::string> lines;
    // The header holds width, height, number of colours and characters per pixel; the last is 1
    // because each character stands for one pixel.
    lines.push_back(std::to_string(icon.width) + " " + std::to_string(icon.height) + " " +
                    std::to_string(used.size()) + " 1");
    // A colour line only for the characters the image uses: stop has no
    // background.
    if (used.count('.')) lines.push_back(". c #999999 s background");
    // In XPM the "c" value is the default colour and the "s" entry a symbolic name, by which a
    // loader can put in another colour, such as the button's own shadow.
    if (used.count('d')) lines.push_back("d c #333333 s darkShadow");
    if (used.count('l')) lines.push_back("l c #DDDDDD s lightShadow");
    if (used.count('f')) {
        // The only line that depends on pressed. Record gives "f c #FF0000 s fillColor" when
        // pressed and "f c #8A8A8A s fillColor" when released.
        lines.push_back(std::string("f c ") + (pressed ? icon.pressedFill : "#8A8A8A") +
                        " s fillColor");
    }
    // The rows are copied into strings of their own, so the caller may keep or change the result
    // without touching the icon tables.
    for (int y = 0; y < icon.height; ++y) lines.push_back(icon.pixels[y]);
    return lines;
}
