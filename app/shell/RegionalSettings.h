#pragma once
// The open database's dates and times follow the desktop's regional settings when its properties say so:
// a change of those settings is taken into the properties, or, when the new formats cannot be read as masks,
// the database switches to its own formats.
class QWidget;

namespace dataengine {
class Data;
}

class RegionalSettings {
public:
    // Boxes it shows are over the parent.
    static void onChanged(dataengine::Data& data, QWidget* parent);
};
