/*
 * Turns a set of numbers into colours for display. The range is measured once when the values are
 * set, and each colour is then worked out on request from the stored range and the two end
 * colours. Colours can therefore be changed at any time without setting the values again.
 */
#include "lib/ovk/twoslider/OvkSummaryData.h"

#include <cmath>

#include "platform/base/FatalAssert.h"

OvkSummaryData::OvkSummaryData()
    : _minimum(0.0), _maximum(0.0), _range(0.0), _low{1.0f, 1.0f, 1.0f}, _high{1.0f, 0.0f, 0.0f}
{
}

void OvkSummaryData::setValues(const double* values, int count)
{
    _values.assign(values, values + (count > 0 ? count : 0));
    // The range starts from the first value itself: fixed starting bounds
    // would stay in place when every value lies beyond them.
    bool first = true;
    for (double v : _values) {
        if (!std::isfinite(v)) continue;
        if (first || v < _minimum) _minimum = v;
        if (first || v > _maximum) _maximum = v;
        first = false;
    }
    // Without a finite value the range is 0, which makes weight return 0 throughout.
    if (first) _minimum = _maximum = 0.0;
    _range = _maximum - _minimum;
}

void OvkSummaryData::setLowColor(float r, float g, float b)
{
    _low[0] = r;
    _low[1] = g;
    _low[2] = b;
}

void OvkSummaryData::setHighColor(float r, float g, float b)
{
    _high[0] = r;
    _high[1] = g;
    _high[2] = b;
}

float OvkSummaryData::weight(int index) const
{
    // The range of two huge finite values can overflow to infinity, so it is tested as well as
    // zero.
    if (index < 0 || index >= static_cast<int>(_values.size()) || _range == 0.0 ||
        !std::isfinite(_range)) {
        return 0.0f;
    }
    double value = _values[static_cast<size_t>(index)];
    if (!std::isfinite(value)) return 0.0f;
    // With a minimum of 10 and a maximum of 30, the value 15 weighs 0.25.
    double currWeight = (value - _minimum) / _range;
    FATAL_ASSERT(currWeight >= 0.0 && currWeight <= 1.0);
    return static_cast<float>(currWeight);
}

void OvkSummaryData::colorOf(int index, float rgb[3]) const
{
    float w = weight(index);
    for (int c = 0; c < 3; ++c) rgb[c] = w * _high[c] + (1.0f - w) * _low[c];
}
