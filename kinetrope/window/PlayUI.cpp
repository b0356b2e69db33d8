/*
 * Creates the widgets of the player's work area and decides how they share its height. create
 * makes the panel before the view, since the view's bottom edge may hang on the panel's widget,
 * and attachView then picks that edge's anchor to match whether the panel is shown. The document
 * is only passed on to both children and is not deleted here.
 */
#include "kinetrope/window/PlayUI.h"

#include <Xm/Form.h>

#include "kinetrope/app/PlayApp.h"
#include "kinetrope/transport/MidiTransport.h"
#include "kinetrope/view/VkMoviePreview.h"
#include "kinetrope/window/PlayTransport.h"

PlayUI::PlayUI(const char* name, Widget parent, Composition* document)
    : VkComponent(name),
      _shell(nullptr),
      _view(nullptr),
      _transport(nullptr),
      _sharedTransport(nullptr),
      _midiTransport(nullptr),
      _composition(document)
{
    // A virtual call from a constructor stays in this class, so an override of create in a derived
    // class does not run here.
    create(parent);
}

PlayUI::PlayUI(const char* name)
    : VkComponent(name),
      _shell(nullptr),
      _view(nullptr),
      _transport(nullptr),
      _sharedTransport(nullptr),
      _midiTransport(nullptr),
      _composition(nullptr)
{
}

PlayUI::~PlayUI()
{
    delete _view;
    delete _midiTransport;
    delete _transport;
}

const char* PlayUI::className() { return "PlayUI"; }

void PlayUI::create(Widget parent)
{
    auto* app = static_cast<PlayApp*>(theApplication);
    _baseWidget = XtVaCreateWidget(_name, xmFormWidgetClass, parent, nullptr);
    installDestroyHandler();
    _transport = new PlayTransport("transport", _baseWidget, _composition);
    _view = new VkMoviePreview("view", _baseWidget, _composition, app->zoomFactor(), true);
    // Climbs from the parent to the nearest shell; _shell ends null if there is none, and the
    // resize setting is skipped.
    _shell = parent;
    while (_shell && !XtIsShell(_shell)) _shell = XtParent(_shell);
    if (_shell) XtVaSetValues(_shell, XmNallowShellResize, True, nullptr);
    // The arrow keys find the panel here.
    XtVaSetValues(parent, XmNuserData, _transport, nullptr);
    // With no top attachment the panel keeps its own height at the foot of the form.
    XtVaSetValues(_transport->baseWidget(), XmNleftAttachment, XmATTACH_FORM,
                  XmNrightAttachment, XmATTACH_FORM, XmNbottomAttachment, XmATTACH_FORM,
                  XmNtopAttachment, XmATTACH_NONE, nullptr);
    attachView(app->shouldShowTransport());
    if (app->shouldShowTransport()) {
        _transport->show();
    } else {
        _transport->hide();
    }
    _view->show();
    // The control station is linked in; without an input it stays silent.
    if (app->useExternalController()) _midiTransport = new MidiTransport("midi");
}

void PlayUI::attachView(bool toTransport)
{
    XtVaSetValues(_view->baseWidget(), XmNtopAttachment, XmATTACH_FORM, XmNleftAttachment,
                  XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM, nullptr);
    if (toTransport) {
        XtVaSetValues(_view->baseWidget(), XmNbottomAttachment, XmATTACH_WIDGET,
                      XmNbottomWidget, _transport->baseWidget(), nullptr);
    } else {
        XtVaSetValues(_view->baseWidget(), XmNbottomAttachment, XmATTACH_FORM, nullptr);
    }
}
