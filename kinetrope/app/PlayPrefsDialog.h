// The player's preferences: the default loop mode and whether movies start
// playing by themselves, both taking effect at the next start.
#ifndef KINETROPE_APP_PLAYPREFSDIALOG_H
#define KINETROPE_APP_PLAYPREFSDIALOG_H

#include "Vk/VkPrefDialog.h"
#include "movie/api/MVtypes.h"

class VkPrefList;
class VkPrefRadio;
class VkPrefToggle;
class VkMoviePreview;

//! Preference dialog of the player.
class PlayPrefsDialog : public VkPrefDialog {
public:
    //! The view is not kept.
    PlayPrefsDialog(const char* name, VkMoviePreview* view);
    ~PlayPrefsDialog() override;
    const char* className() override;

    //! Whether any item changed.
    bool prefsChanged();
    __MVloopmode getLoopMode();
    bool getAutoPlay();

    VkPrefToggle* autoPlayToggle() const { return _autoPlayToggle; }
    VkPrefToggle* loopModeToggle(__MVloopmode mode) const;

private:
    VkPrefList* _preferences;
    VkPrefToggle* _autoPlayToggle;
    VkPrefRadio* _loopModeProperty;
    VkPrefToggle* _loopModeNone;
    VkPrefToggle* _loopModeLoop;
    VkPrefToggle* _loopModeSwing;
};

#endif
