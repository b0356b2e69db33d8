// The summary values of the slider grid, one per grid point, and the two
// colours between which a point's colour is blended by its value.
#ifndef LIB_OVK_TWOSLIDER_OVKSUMMARYDATA_H
#define LIB_OVK_TWOSLIDER_OVKSUMMARYDATA_H

#include <vector>

//! Summary values with their range, and the low and high colours.
class OvkSummaryData {
public:
    //! No values; low colour white, high colour red.
    OvkSummaryData();

    //! Copies count values and finds their range. Values that are not
    //! finite numbers take no part in it and show the low colour.
    void setValues(const double* values, int count);
    bool hasValues() const { return !_values.empty(); }  //!< values were given
    double minimum() const { return _minimum; }           //!< of the finite values
    double maximum() const { return _maximum; }           //!< of the finite values
    double range() const { return _range; }               //!< maximum - minimum

    void setLowColor(float r, float g, float b);   //!< the colour of the minimum
    void setHighColor(float r, float g, float b);  //!< the colour of the maximum
    const float* lowColor() const { return _low; }    //!< r, g, b
    const float* highColor() const { return _high; }  //!< r, g, b

    //! (value - minimum) / range, in 0..1; 0 without values or range.
    float weight(int index) const;
    //! The blend weight x high + (1 - weight) x low of point index.
    void colorOf(int index, float rgb[3]) const;

private:
    std::vector<double> _values;
    double _minimum, _maximum, _range;
    float _low[3], _high[3];
};

#endif
