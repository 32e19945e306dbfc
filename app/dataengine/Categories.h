#pragma once
// The category tree of the open database (table t3): the queries on the tree, its edits, and the upkeep
// of the per-form item counts. Walks over parent masks never loop, whatever a damaged file holds.
#include "dataengine/Category.h"
#include "zrdb/ZRSQLObjectDataSet.h"

#include <list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace dataengine {

class CategoriesOwner;
class Entity;

class Categories : public zrdb::ZRSQLObjectDataSet {
public:
    // Without defaults the collection starts empty; otherwise initialize adds the default tree.
    Categories(CategoriesOwner& owner, bool noDefaults);
    ~Categories() override = default;

    void initialize(zrdb::ZRMaxIDDataSet* maxIDs) override;

    // Queries; every answer is a copy.
    Category findByMask(const zrcommon::ZRBitMask& mask) const;
    std::list<Category> getAllCategories() const;
    // The masks of all categories in one.
    zrcommon::ZRBitMask getAllCategoriesMask() const;
    std::list<Category> getRootCategories() const;
    // The empty category's children are the roots.
    std::list<Category> getChildren(const Category& category) const;
    // Every category under its parent's value, each family in getChildren's order (the roots under the empty
    // mask): one walk for a caller that wants the children of every category.
    std::map<zrcommon::ZRBitMask, std::list<Category>> getChildrenByParent() const;
    // Children first, then the descendants of each child; each once.
    std::list<Category> getDescendants(const Category& category) const;
    // The category's mask with those of all its descendants.
    zrcommon::ZRBitMask getSubtreeMask(const Category& category) const;
    // Inserts the category with that mask and its ancestors at the front: [root, ..., category].
    void getPathToRoot(const zrcommon::ZRBitMask& mask, std::list<Category>& path) const;
    Category findByNamePath(const std::list<std::wstring>& names) const;
    Category getAdjacentSibling(const Category& category, bool before) const;
    void getIndentedSubtree(std::list<Category>& out, const Category& category, int depth) const;
    bool getCommonFormId(const zrcommon::ZRBitMask& mask, int& formId) const;

    // Edits
    zrcommon::ZRBitMask getNextMask();
    void assignOrder(const Category& parent, Category* newChild);
    Category addCategory(const std::wstring& name, const Category& parent, int iconId);
    Category addRootCategory(const std::wstring& name, int iconId);
    // Refused (false) when the new parent is the category itself or lies below it.
    bool changeParent(const Category& category, const Category& newParent);
    bool swapWithSibling(const Category& category, bool before);
    bool storeCategory(const Category& category);
    void removeWithDescendants(const Category& category);
    void updateStatistics(const Entity& item, const zrcommon::ZRBitMask& previousMask);
    // Repairs the stored counts from the expected ones; answers the differences found.
    int verifyStatistics(const std::list<Category>& expected, std::wstring* report, bool fix);

    // The older single-file format's "categories" element.
    bool fromXML(const zrplatform::XMLNode& element);

private:
    // The stored categories under their parent's mask, each family in getChildren's order; valid until the
    // collection next changes.
    using Families = std::unordered_map<std::wstring_view, std::vector<const Category*>>;
    Families familiesByParent() const;
    const Category* storedByMask(const zrcommon::ZRBitMask& mask) const;
    // getDescendants's answer as the stored categories, valid until the set changes: a mask is as long as its
    // highest bit, so copying the subtree of 10,000 categories copied hundreds of megabytes.
    std::vector<const Category*> storedDescendants(const Category& category) const;
    const Category* storedById(int sqlId) const;
    // The stored categories by the one bit each owns, as (bit, sql id) pairs in ascending order, and apart
    // those whose value holds several bits (only a damaged file's do), so that the index stays as small as the
    // tree: a store looks up the few bits it changes instead of walking every category. Rebuilt once the
    // collection has changed other than by the statistics upkeep, which changes no value.
    struct CategoriesByBit {
        std::vector<std::pair<int, int>> owners;
        std::vector<int> severalBits;
    };
    const CategoriesByBit& categoriesByBit();
    void addDefaultTree();

    CategoriesOwner& m_Owner;
    bool m_bNoDefaults;
    CategoriesByBit m_ByBit;
    std::optional<uint64_t> m_ByBitChangeCount;
};

} // namespace dataengine
