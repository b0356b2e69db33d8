// The widgets of the map viewer's form: the selection view, the logo, the
// slider column with the two-dimension slider form, the legend row and the
// frame that holds the examiner viewer.
#ifndef TERROV_VIEWER_TERROVVIEWERFORMUI_H
#define TERROV_VIEWER_TERROVVIEWERFORMUI_H

#include <Vk/VkComponent.h>

class OvkComplexTwoSliderForm;
class OvkSelectionView;
class OvkVrlLogo;
class SoXtExaminerViewer;

//! Builds the viewer form's widget tree.
class TerrovViewerFormUI : public VkComponent {
public:
    TerrovViewerFormUI(const char* name, Widget parent);
    explicit TerrovViewerFormUI(const char* name);
    //! Deletes the selection view, the logo, the slider form and the
    //! examiner viewer.
    ~TerrovViewerFormUI() override;
    const char* className() override;

    OvkSelectionView* selectionView() const { return _selectionInfo; }   //!< "selectionInfo"
    OvkVrlLogo* logo() const { return _vrlLogo; }                        //!< "vrlLogo"
    OvkComplexTwoSliderForm* sliderForm() const { return _ovkAnimationPanel; }  //!< "ovkAnimationPanel"
    SoXtExaminerViewer* examinerViewer() const { return _terrovExaminerViewer; }  //!< "terrovExaminerViewer"
    Widget legendRow() const { return _geoLegendRC; }      //!< "geoLegendRC"
    Widget frame() const { return _terrovFrame; }          //!< "terrovFrame"
    Widget sliderColumn() const { return _sliderMainForm; }  //!< "sliderMainForm"

protected:
    void create(Widget parent);

    OvkSelectionView* _selectionInfo;
    OvkVrlLogo* _vrlLogo;
    OvkComplexTwoSliderForm* _ovkAnimationPanel;
    SoXtExaminerViewer* _terrovExaminerViewer;
    Widget _geoLegendRC;
    Widget _terrovFrame;
    Widget _sliderMainForm;

    static String _defaultTerrovViewerFormUIResources[];
};

#endif
