/*
 * Deletes pictures by id, first putting a placeholder into the set for an id it does not hold, so
 * that erase has an object to work on.
 */
#include "dataengine/Images.h"

#include "dataengine/Image.h"

namespace dataengine {

Images::Images() : zrdb::ZRSQLObjectDataSet(Image::runtimeClass())
{
}

void Images::deleteImages(std::list<int> ids)
{
    for (const int id : ids) {
        if (!get(id)) {
            const Image placeholder = Image::placeholder(id);
            set(&placeholder);
        }
        erase(get(id));
    }
}

} // namespace dataengine
