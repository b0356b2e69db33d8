// The viewer window as the parser drives it: the grammar configures its
// settings, the driver builds and shows it once the data are read.
#ifndef TERROV_PARSER_PARSERVIEWER_H
#define TERROV_PARSER_PARSERVIEWER_H

class TerrovViewerSettings;

//! A viewer window made by ParserHolder::createViewer.
class ParserViewer {
public:
    virtual ~ParserViewer();

    //! The settings that the view map section sets.
    virtual TerrovViewerSettings& settings() = 0;
    //! Builds (or rebuilds) the scene from the settings' hierarchies.
    virtual void buildGraphics() = 0;
    //! Shows the window (the first time it is installed in its holder).
    virtual void show() = 0;
};

#endif
