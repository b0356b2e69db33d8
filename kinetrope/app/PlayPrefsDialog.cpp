#include "kinetrope/app/PlayPrefsDialog.h"

#include "Vk/VkPrefList.h"
#include "Vk/VkPrefRadio.h"
#include "Vk/VkPrefToggle.h"
#include "kinetrope/app/PlayApp.h"

PlayPrefsDialog::PlayPrefsDialog(const char* name, VkMoviePreview*)
    : VkPrefDialog(name),
      _preferences(new VkPrefList("preferences")),
      _autoPlayToggle(new VkPrefToggle("autoPlayToggle")),
      _loopModeProperty(new VkPrefRadio("loopModeProperty", True)),
      _loopModeNone(new VkPrefToggle("loopModeNone")),
      _loopModeLoop(new VkPrefToggle("loopModeLoop")),
      _loopModeSwing(new VkPrefToggle("loopModeSwing"))
{
    // What was saved last: a dialog opened again must not offer this run's
    // start-up values, which its OK would write over the saved choice.
    auto* app = static_cast<PlayApp*>(theApplication);
    _autoPlayToggle->setValue(app->savedAutoPlay());
    __MVloopmode mode = app->savedLoopMode();
    _loopModeNone->setValue(mode == MV_LOOP_NONE);
    _loopModeLoop->setValue(mode == MV_LOOP_CONTINUOUSLY);
    _loopModeSwing->setValue(mode == MV_LOOP_SWINGING);
    _loopModeProperty->addItem(_loopModeNone);
    _loopModeProperty->addItem(_loopModeLoop);
    _loopModeProperty->addItem(_loopModeSwing);
    _preferences->addItem(_loopModeProperty);
    _preferences->addItem(_autoPlayToggle);
    setItem(_preferences);
    setTitle("preferencesTitle");
}

PlayPrefsDialog::~PlayPrefsDialog()
{
    // Leaves first: each item takes its own widgets down with its handlers
    // removed, so no destroy notice reaches a deleted item.
    delete _autoPlayToggle;
    delete _loopModeNone;
    delete _loopModeLoop;
    delete _loopModeSwing;
    delete _loopModeProperty;
    delete _preferences;
}

const char* PlayPrefsDialog::className() { return "PlayPrefsDialog"; }

bool PlayPrefsDialog::prefsChanged() { return _preferences->changed(); }

__MVloopmode PlayPrefsDialog::getLoopMode()
{
    if (_loopModeNone->getValue()) return MV_LOOP_NONE;
    if (_loopModeLoop->getValue()) return MV_LOOP_CONTINUOUSLY;
    if (_loopModeSwing->getValue()) return MV_LOOP_SWINGING;
    return MV_LOOP_NONE;
}

bool PlayPrefsDialog::getAutoPlay() { return _autoPlayToggle->getValue(); }

VkPrefToggle* PlayPrefsDialog::loopModeToggle(__MVloopmode mode) const
{
    switch (mode) {
    case MV_LOOP_CONTINUOUSLY: return _loopModeLoop;
    case MV_LOOP_SWINGING: return _loopModeSwing;
    default: return _loopModeNone;
    }
}
