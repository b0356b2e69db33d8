// The monitor option: the data file is watched, and a change of its
// modification time reads the data again, at once or once no X event has
// arrived for the quiet period (changes meanwhile fold into one re-read).
#include <unistd.h>

#include <string>

#include "lib/parser/CfLex.h"
#include "terrov/parser/Parser.h"
#include "terrov/parser/ParserHolder.h"

void Parser::monitor(const char* fileName, int seconds)
{
    // A later monitor option replaces an earlier one (an option file and the
    // configuration may both name one).
    _monitor.reset();
    if (_monitorTimeOut) {
        _holder->removeNoEventTimeOut(_monitorTimeOut);
        _monitorTimeOut = 0;
    }
    _monitor.reset(_holder->monitorFile(fileName, _theLexer->getSearchDir()));
    _monitorSeconds = seconds;
    if (!_monitor) {
        std::string text = "Can't monitor ";
        text += fileName;
        if (access(fileName, F_OK) != 0)
            text += ".  Monitoring disabled.";
        else
            text += ".\nEither it doesn't exist,\nor FAM is not installed.\n"
                    "If /usr/libexec/gam_server is not present,\ninstall gamin.\n"
                    "Monitoring disabled.";
        _holder->postError(text.c_str(), nullptr);
        return;
    }
    _monitor->addCallback("monitorCallback", this,
                          static_cast<VkCallbackMethod>(&Parser::monitorTriggered));
}

void Parser::monitorTriggered(VkCallbackObject*, void*, void*)
{
    if (_monitorSeconds == 0) {
        rereadData();
        return;
    }
    if (_monitorTimeOut) return;
    _monitorTimeOut = _holder->addNoEventTimeOut(static_cast<unsigned long>(_monitorSeconds) * 1000,
                                                 monitorTriggeredTimeOut, this);
}

void Parser::monitorTriggeredTimeOut(void* clientData, unsigned long*)
{
    Parser* parser = static_cast<Parser*>(clientData);
    parser->_monitorTimeOut = 0;
    parser->rereadData();
}
