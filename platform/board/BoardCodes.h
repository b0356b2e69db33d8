// Numbers the board's codec answers and takes.
#ifndef PLATFORM_BOARD_BOARDCODES_H
#define PLATFORM_BOARD_BOARDCODES_H

//! The board's JPEG scheme.
constexpr int BOARD_SCHEME_JPEG = 0x8007;

//! Results of the codec calls (0 is success).
enum BoardResult {
    BOARD_FAILED = -1,           //!< bad argument or state
    BOARD_NEXT_NOT_READY = -44,  //!< no image has been output yet
    BOARD_IN_USE = -45,          //!< the one decompressor is open already
    BOARD_NOT_INSTALLED = -46,   //!< the board is switched off
    BOARD_BAD_DATA = -47,        //!< a field failed to decode since the last query
};

//! Parameters of the compressor and decompressor.
enum BoardParam {
    BOARD_PARAM_WIDTH = 0,          //!< output (decoder) or image (coder) width
    BOARD_PARAM_HEIGHT = 1,         //!< output height (decoder) or field height (coder)
    BOARD_PARAM_QUALITY = 2,        //!< coder: JPEG quality 1 to 100 (75)
    BOARD_PARAM_FIELD_WIDTH = 21,   //!< decoder: coded field width
    BOARD_PARAM_FIELD_HEIGHT = 22,  //!< decoder: coded field height
};

#endif
