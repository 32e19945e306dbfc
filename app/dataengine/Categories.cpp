/*
 * Keeps the category tree as flat stored rows and derives the tree from their masks: a category is
 * a child of the one whose value equals its parent mask, and a root has an empty parent mask.
 * Queries either scan the rows directly or group them once by parent and walk the groups. Edits
 * change a copy of a row and put it back through set, which may outdate pointers gained earlier,
 * so walks are finished before writing starts. New masks come from the owner's properties, which
 * are stored again after each one is taken. The per-form item counts are adjusted through an index
 * from bit to category, rebuilt when the collection's change count shows another kind of edit.
 */
#include "dataengine/Categories.h"

#include "dataengine/AppServices.h"
#include "dataengine/CategoriesOwner.h"
#include "dataengine/Entity.h"
#include "dataengine/Properties.h"
#include "dataengine/ResourceItems.h"
#include "dataengine/ValueParsing.h"
#include "platform/Format.h"

#include <algorithm>
#include <climits>
#include <deque>
#include <map>
#include <set>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace dataengine {

using zrcommon::ZRBitMask;

namespace {

// One row of the default tree. parentRow is a position in the table, not an id, so inserting a row
// means renumbering the later references to the rows behind it.
struct DefaultCategory {
    const wchar_t* name;
    int parentRow; // 0 = root
    int icon;      // 0 = none
};

// Rows are numbered from 1; a parent always comes before its children.
constexpr DefaultCategory kDefaultTree[] = {
    {L"Personal", 0, 181},     {L"Contacts", 1, 174},      {L"Friends", 2, 0},        {L"Family", 2, 0},
    {L"Others", 2, 0},         {L"Links", 1, 178},         {L"Entertainment", 6, 0},  {L"Health", 6, 0},
    {L"Sports", 6, 0},         {L"Travels", 6, 0},         {L"Notes", 1, 177},        {L"ToDo", 1, 179},
    {L"Accounts", 1, 180},     {L"Alarms", 1, 176},        {L"Business", 0, 175},     {L"Contacts", 15, 174},
    {L"Clients", 16, 0},       {L"Top clients", 17, 0},    {L"Peers", 16, 0},         {L"B2B", 16, 0},
    {L"Others", 16, 0},        {L"Links", 15, 178},        {L"Company", 22, 0},       {L"Competition", 22, 0},
    {L"Products", 22, 0},      {L"Notes", 15, 177},        {L"From meetings", 26, 0}, {L"Ideas", 26, 0},
    {L"ToDo", 15, 179},        {L"Accounts", 15, 180},     {L"Alarms", 15, 176},
};

void sortByOrder(std::list<Category>& categories)
{
    // std::list::sort is stable: equal orders keep collection order.
    categories.sort(compareCategoryOrder);
}

} // namespace

Categories::Categories(CategoriesOwner& owner, bool noDefaults)
    : zrdb::ZRSQLObjectDataSet(Category::runtimeClass()), m_Owner(owner), m_bNoDefaults(noDefaults)
{
}

// The default tree needs the owner's properties for its masks and the owner's icons, so both must
// be available by the time this runs without m_bNoDefaults.
void Categories::initialize(zrdb::ZRMaxIDDataSet* maxIDs)
{
    zrdb::ZRSQLObjectDataSet::initialize(maxIDs);
    if (!m_bNoDefaults)
        addDefaultTree();
}

// The table is added top down, and each result is kept so that a later row can name it as parent.
// "Top clients" has parentRow 17, so it goes under made[16], "Clients", which itself went under
// made[15], the second "Contacts".
void Categories::addDefaultTree()
{
    const ResourceItems& icons = m_Owner.getResourceItems();
    std::vector<Category> made;
    for (const DefaultCategory& row : kDefaultTree) {
        const int iconId = row.icon ? icons.findSystemIconItem(row.icon) : 0;
        made.push_back(row.parentRow ? addCategory(row.name, made[row.parentRow - 1], iconId)
                                     : addRootCategory(row.name, iconId));
    }
}

// ---- Lookups

const Category* Categories::storedByMask(const ZRBitMask& mask) const
{
    // A linear scan; should two live rows share a mask, the first in collection order wins.
    for (const auto& [sqlId, object] : objects) {
        const auto* category = static_cast<const Category*>(object.get());
        if (!category->isDeleted() && category->getValue() == mask)
            return category;
    }
    return nullptr;
}

const Category* Categories::storedById(int sqlId) const
{
    // A row marked deleted may still be in objects, so it has to be treated like one that is
    // absent.
    const auto found = objects.find(sqlId);
    return found == objects.end() || found->second->isDeleted() ? nullptr
                                                                : static_cast<const Category*>(found->second.get());
}

// An unknown mask gives the empty category, not an error; callers tell the two apart with
// isValid().
Category Categories::findByMask(const ZRBitMask& mask) const
{
    const Category* stored = storedByMask(mask);
    return stored ? *stored : Category::getEmpty();
}

std::list<Category> Categories::getAllCategories() const
{
    std::list<Category> all;
    for (const auto& [sqlId, object] : objects)
        if (!object->isDeleted())
            all.push_back(*static_cast<const Category*>(object.get()));
    return all;
}

ZRBitMask Categories::getAllCategoriesMask() const
{
    // Read where they are stored: copying every category first cost more than the masks themselves.
    ZRBitMask mask;
    for (const auto& [sqlId, object] : objects)
        if (!object->isDeleted())
            mask |= static_cast<const Category*>(object.get())->getValue();
    return mask;
}

std::list<Category> Categories::getRootCategories() const
{
    // The empty category's value is an empty mask, which is just what a root holds as its parent.
    return getChildren(Category::getEmpty());
}

// Scans the whole collection on each call. Code that needs the children of many categories should
// take familiesByParent or getChildrenByParent instead.
std::list<Category> Categories::getChildren(const Category& category) const
{
    std::list<Category> children;
    for (const auto& [sqlId, object] : objects) {
        const auto* candidate = static_cast<const Category*>(object.get());
        if (!candidate->isDeleted() && candidate->getParent() == category.getValue())
            children.push_back(*candidate);
    }
    sortByOrder(children);
    return children;
}

// The keys are views into the parent masks of the stored rows and the entries point at those rows,
// so nothing is copied, but the result must be dropped before the collection changes. Parents are
// matched by mask text, and a category without children has no entry.
Categories::Families Categories::familiesByParent() const
{
    Families families;
    for (const auto& [sqlId, object] : objects) {
        const auto* candidate = static_cast<const Category*>(object.get());
        if (!candidate->isDeleted())
            families[candidate->getParent().getMask()].push_back(candidate);
    }
    // Stable, as getChildren's sort is: equal orders keep collection order.
    for (auto& [parent, children] : families)
        std::stable_sort(children.begin(), children.end(), [](const Category* first, const Category* second) {
            return compareCategoryOrder(*first, *second);
        });
    return families;
}

std::map<ZRBitMask, std::list<Category>> Categories::getChildrenByParent() const
{
    std::map<ZRBitMask, std::list<Category>> families;
    for (const auto& [parent, children] : familiesByParent()) {
        // A family is only created by pushing a child into it, so front() is defined, and its
        // parent mask stands for that of the whole family.
        std::list<Category>& copies = families[children.front()->getParent()];
        for (const Category* child : children)
            copies.push_back(*child);
    }
    return families;
}

std::list<Category> Categories::getDescendants(const Category& category) const
{
    std::list<Category> descendants;
    for (const Category* below : storedDescendants(category))
        descendants.push_back(*below);
    return descendants;
}

// Starts from the category's own value, so a category without children answers just that. For a
// category "10" with the one child "100" the result is "110".
ZRBitMask Categories::getSubtreeMask(const Category& category) const
{
    ZRBitMask mask = category.getValue();
    for (const Category* below : storedDescendants(category))
        mask |= below->getValue();
    return mask;
}

// Walks level by level with a queue: for A with children B and C, and D under B, the answer is B,
// C, D. The category itself is not included. The empty category leads to the roots and all that
// hangs below them.
std::vector<const Category*> Categories::storedDescendants(const Category& category) const
{
    // The families in one pass over the stored categories, and the masks seen hashed, not ordered: asking each
    // category for its children walked the whole set once per descendant, and ordering single-bit masks compares
    // them to the end, so removing or moving a category of 10,000 children took seconds.
    const Families families = familiesByParent();
    std::vector<const Category*> descendants;
    // The start is marked as seen too, so parent masks that form a ring cannot bring it back as
    // its own descendant.
    std::unordered_set<std::wstring_view> seen{category.getValue().getMask()};
    std::deque<std::wstring_view> pending{category.getValue().getMask()};
    while (!pending.empty()) {
        const auto family = families.find(pending.front());
        pending.pop_front();
        if (family == families.end())
            continue;
        for (const Category* child : family->second) {
            // Marking happens when a child is queued, not when it is taken out, so a mask reached
            // twice is listed and expanded once.
            if (!seen.insert(child->getValue().getMask()).second)
                continue;
            descendants.push_back(child);
            pending.push_back(child->getValue().getMask());
        }
    }
    return descendants;
}

// Climbs from the category by parent mask and puts each step in front of the last. An unknown mask
// leaves path as it was. If a parent is missing, the path simply begins at the highest category
// found; a ring ends at the first mask met again.
void Categories::getPathToRoot(const ZRBitMask& mask, std::list<Category>& path) const
{
    std::set<std::wstring> seen;
    const Category* current = storedByMask(mask);
    while (current && seen.insert(current->getValue().getMask()).second) {
        path.push_front(*current);
        if (!current->getParent().any())
            break;
        current = storedByMask(current->getParent());
    }
}

// Names need not be unique in the tree, so the whole path decides. In the default tree
// {"Business", "Contacts"} finds the second "Contacts", while {"Contacts"} alone finds nothing,
// since neither of the two is a root.
Category Categories::findByNamePath(const std::list<std::wstring>& names) const
{
    if (names.empty())
        return Category::getEmpty();
    for (const auto& [sqlId, object] : objects) {
        const auto* candidate = static_cast<const Category*>(object.get());
        // Compares the last name first, so that the costlier path is built only for categories
        // that could match.
        if (candidate->isDeleted() || candidate->getName() != names.back())
            continue;
        std::list<Category> path;
        getPathToRoot(candidate->getValue(), path);
        // The form of std::equal with both ends also compares the lengths, so a path that is
        // merely the beginning or the end of the other does not match.
        if (std::equal(path.begin(), path.end(), names.begin(), names.end(),
                       [](const Category& step, const std::wstring& name) { return step.getName() == name; }))
            return *candidate;
    }
    return Category::getEmpty();
}

// Finds the sibling nearest in order on the wanted side. With orders 1, 3 and 7 and a category at
// 3, before gives the one at 1 and otherwise the one at 7. The empty category is the answer when
// no sibling qualifies.
Category Categories::getAdjacentSibling(const Category& category, bool before) const
{
    const Category parent = findByMask(category.getParent());
    const std::list<Category> siblings = parent.isValid() ? getChildren(parent) : getRootCategories();
    const Category* best = nullptr;
    for (const Category& sibling : siblings) {
        if (sibling.equals(category))
            continue;
        const int order = sibling.getOrder();
        const bool qualifies = before ? order <= category.getOrder() : order >= category.getOrder();
        if (!qualifies)
            continue;
        // Later siblings win ties: hence <= and >= against the best so far.
        if (!best || (before ? order >= best->getOrder() : order <= best->getOrder()))
            best = &sibling;
    }
    return best ? *best : Category::getEmpty();
}

// Appends the descendants depth first, each right after its parent, for display as an indented
// list. The category itself is not added. With depth 2, children get two leading spaces and
// grandchildren three.
void Categories::getIndentedSubtree(std::list<Category>& out, const Category& category, int depth) const
{
    // The families in one pass, and the masks seen not copied: asking each category for its children walked the
    // whole set once per category, and 10,000 categories side by side held the designer for seconds.
    const Families families = familiesByParent();
    std::unordered_set<std::wstring_view> seen{category.getValue().getMask()};
    std::vector<std::pair<const Category*, int>> pending;
    const auto pushChildren = [&](const Category& parent, int level) {
        const auto family = families.find(parent.getValue().getMask());
        if (family == families.end())
            return;
        // Pushed in reverse because the stack hands out the last one first; the first child,
        // followed by its own subtree, then comes out before the second.
        for (auto child = family->second.rbegin(); child != family->second.rend(); ++child)
            if (seen.insert((*child)->getValue().getMask()).second)
                pending.emplace_back(*child, level);
    };
    pushChildren(category, depth);
    while (!pending.empty()) {
        // Copied out, not referenced: pop_back and the push of the children below both change the
        // vector.
        const auto [child, level] = pending.back();
        pending.pop_back();
        // The entries are display copies with an indented name, the real value, no parent and no
        // icon. They must not be stored as categories; the value leads back to the real one. A
        // negative level gives no indent.
        out.emplace_back(std::wstring(static_cast<size_t>(std::max(level, 0)), L' ') + child->getName(),
                         child->getValue(), ZRBitMask(), 0);
        pushChildren(*child, level + 1);
    }
}

// Answers true when the categories touched by the mask hold items of one and the same form. If two
// of them hold only form 5 the answer is 5; if one holds 5 and the other 7 it is false with formId
// -1. Categories without items have no say, and if none has items the answer is false as well.
bool Categories::getCommonFormId(const ZRBitMask& mask, int& formId) const
{
    // This exit leaves formId untouched, so a caller may not read it after false without having
    // set it.
    if (getSettings().always_show_items_without_cats)
        return false;
    formId = -1;
    for (const auto& [sqlId, object] : objects) {
        const auto* category = static_cast<const Category*>(object.get());
        if (category->isDeleted() || !category->getValue().intersects(mask))
            continue;
        const int forms = category->getFormCount();
        if (forms == 0)
            continue;
        if (forms > 1) {
            formId = -1;
            return false;
        }
        // Exactly one form has a positive count here, but entries with a count of zero may stand
        // before it and must be passed over.
        for (const auto& [form, itemCount] : category->getFormStatistics()) {
            if (itemCount == 0)
                continue;
            if (formId == -1) {
                formId = form;
            } else if (formId != form) {
                formId = -1;
                return false;
            }
            break;
        }
    }
    return formId != -1;
}

// ---- Edits

ZRBitMask Categories::getNextMask()
{
    // The properties are shared and const, so a copy is changed and stored. Without setProperties
    // the next call would start from the same state again.
    Properties properties = *m_Owner.getProperties();
    const ZRBitMask mask = properties.takeNextMask();
    m_Owner.setProperties(std::move(properties));
    return mask;
}

// Gives newChild the last place among the parent's children. If no sibling has an order yet (all
// are -1), they are first numbered from 1 in their present sequence and stored: three of them
// become 1, 2, 3 and the new child 4. If at least one has an order, the stored rows stay as they
// are and the child gets the highest plus one. A null newChild asks for the numbering alone.
void Categories::assignOrder(const Category& parent, Category* newChild)
{
    std::list<Category> siblings = getChildren(parent);
    const bool numbered = std::any_of(siblings.begin(), siblings.end(),
                                      [](const Category& sibling) { return sibling.getOrder() != -1; });
    if (!numbered) {
        int position = 0;
        for (Category& sibling : siblings) {
            sibling.setOrder(++position);
            set(&sibling);
        }
        if (newChild)
            newChild->setOrder(position + 1);
        return;
    }
    int highest = 0;
    for (const Category& sibling : siblings)
        highest = std::max(highest, sibling.getOrder());
    if (newChild)
        newChild->setOrder(highest + 1);
}

// The order is settled before the child is stored, so the child does not count among its own
// siblings. Reading it back under its new id gives the caller the stored row, fit to serve as
// parent for the next call.
Category Categories::addCategory(const std::wstring& name, const Category& parent, int iconId)
{
    Category child(name, getNextMask(), parent.getValue(), iconId);
    assignOrder(parent, &child);
    const int id = set(&child);
    get(id, &child);
    return child;
}

Category Categories::addRootCategory(const std::wstring& name, int iconId)
{
    return addCategory(name, Category::getEmpty(), iconId);
}

// Only the sql id of category is used; the move starts from the stored row, so stale fields in the
// caller's copy do no harm. The moved category goes last among its new siblings.
bool Categories::changeParent(const Category& category, const Category& newParent)
{
    const Category* stored = storedById(category.getSQLID());
    if (!stored)
        return false;
    Category moved = *stored;
    // An empty parent mask means a move to the root level, which cannot create a ring, so the
    // checks are needed only for a real parent.
    if (newParent.getValue().any()) {
        if (newParent.equals(moved))
            return false;
        for (const Category* below : storedDescendants(moved))
            if (below->equals(newParent))
                return false;
    }
    assignOrder(newParent, &moved);
    moved.setParent(newParent.getValue());
    return set(&moved) != 0;
}

// Exchanges the order values of two neighbours; the rows keep their ids and parents. False when
// the category is not stored or has no neighbour on that side.
bool Categories::swapWithSibling(const Category& category, bool before)
{
    const Category* stored = storedById(category.getSQLID());
    if (!stored)
        return false;
    Category own = *stored;
    const Category parent = findByMask(own.getParent());
    if (parent.isValid()) {
        assignOrder(parent, nullptr);
        // The numbering may just have rewritten this very row, so the earlier copy could still
        // carry the order -1.
        own = *storedById(own.getSQLID());
    }
    // The neighbour is looked for from the order as it stands now, after any renumbering.
    Category sibling = getAdjacentSibling(own, before);
    if (!sibling.isValid())
        sibling = Category();
    if (own.getSQLID() == 0 || sibling.getSQLID() == 0)
        return false;
    const int ownOrder = own.getOrder();
    const int siblingOrder = sibling.getOrder();
    own.setOrder(siblingOrder);
    // Exchanging equal orders would change nothing, so the sibling is moved one step past instead.
    // With both at 5 and before set, own stays at 5 and the sibling gets 6, which puts own first;
    // otherwise the sibling gets 4.
    sibling.setOrder(ownOrder == siblingOrder ? (before ? ownOrder + 1 : ownOrder - 1) : ownOrder);
    set(&own);
    set(&sibling);
    return true;
}

bool Categories::storeCategory(const Category& category)
{
    return set(&category) != 0;
}

// Must be given a real category: for the empty one the descendants are the roots and everything
// below them.
void Categories::removeWithDescendants(const Category& category)
{
    // Each is erased through its own stored row, which only the erasure of that row invalidates.
    for (const Category* below : storedDescendants(category))
        erase(below);
    erase(&category);
}

// The saved change count has no value until the first build, so the first call builds the index.
// Rows marked deleted may get into it; updateStatistics drops them through storedById.
const Categories::CategoriesByBit& Categories::categoriesByBit()
{
    if (m_ByBitChangeCount == getChangeCount())
        return m_ByBit;
    m_ByBit = {};
    for (const auto& [sqlId, object] : objects) {
        const std::wstring& text = static_cast<const Category&>(*object).getValue().getMask();
        const size_t one = text.find(L'1');
        if (one == std::wstring::npos)
            continue;
        // Bits count from the right end of the text: "100" has its only 1 at index 0 of 3, which
        // makes bit 2. The numbering has to agree with members(), whose results are looked up
        // here.
        if (text.find(L'1', one + 1) == std::wstring::npos)
            m_ByBit.owners.emplace_back(static_cast<int>(text.size() - 1 - one), sqlId);
        else
            m_ByBit.severalBits.push_back(sqlId);
    }
    std::sort(m_ByBit.owners.begin(), m_ByBit.owners.end());
    m_ByBitChangeCount = getChangeCount();
    return m_ByBit;
}

// Call it with the item in its new state and the mask it had before. Going from bits {1, 2} to {2,
// 3}, the category of bit 3 gains one item of the form, that of bit 1 loses one, and that of bit 2
// is not touched.
void Categories::updateStatistics(const Entity& item, const ZRBitMask& previousMask)
{
    // The few bits that change, each looked up among the categories' bits: a mask is a text as long as its
    // highest bit, and walking every category per store made a run of stores (items dropped onto a category)
    // cost the number of categories times the number of items.
    const std::vector<int> gained = previousMask.difference(item.cats_mask, true).members();
    const std::vector<int> lost = previousMask.difference(item.cats_mask, false).members();
    if (gained.empty() && lost.empty())
        return;
    // Flags, not counters: a category whose value holds several changed bits still counts the item
    // once.
    struct Change {
        bool gains = false;
        bool loses = false;
    };
    // By sql id, the order in which the categories are stored.
    std::map<int, Change> changes;
    const CategoriesByBit& byBit = categoriesByBit();
    const auto mark = [&](const std::vector<int>& bits, bool Change::*flag) {
        for (const int bit : bits) {
            // INT_MIN sorts before any sql id, so the search lands on the first pair with this
            // bit, and the loop then takes each category that shares it.
            auto owner = std::lower_bound(byBit.owners.begin(), byBit.owners.end(), std::pair{bit, INT_MIN});
            for (; owner != byBit.owners.end() && owner->first == bit; ++owner)
                changes[owner->second].*flag = true;
        }
        for (const int sqlId : byBit.severalBits) {
            const ZRBitMask& value = static_cast<const Category&>(*objects.at(sqlId)).getValue();
            if (std::any_of(bits.begin(), bits.end(), [&value](int bit) { return value.contains(bit); }))
                changes[sqlId].*flag = true;
        }
    };
    mark(gained, &Change::gains);
    mark(lost, &Change::loses);
    for (const auto& [sqlId, change] : changes) {
        const Category* stored = storedById(sqlId);
        if (!stored)
            continue;
        Category category(*stored);
        // Gains go first: with no entry for the form, a gain and a loss then cancel out, while the
        // reverse order would ignore the loss and leave a count of 1.
        if (change.gains)
            category.changeFormCount(item.defid, true);
        if (change.loses)
            category.changeFormCount(item.defid, false);
        set(&category);
    }
    // The set calls above moved the change count on but altered only item counts, so the index
    // still holds and need not be rebuilt for the next item.
    m_ByBitChangeCount = getChangeCount();
}

// Checks each live category against the expected one with the same mask and skips those without a
// counterpart. A category's heading enters the report only when there are lines to put under it.
int Categories::verifyStatistics(const std::list<Category>& expected, std::wstring* report, bool fix)
{
    // The first expected category of each mask, looked up rather than searched for every stored one.
    std::unordered_map<std::wstring_view, const Category*> pairs;
    for (const Category& candidate : expected)
        pairs.emplace(candidate.getValue().getMask(), &candidate);
    // One stored category copied at a time, and only one that has a pair: a copy of the whole tree held every
    // mask, each as long as its bit, twice over.
    std::vector<int> ids;
    // The ids are collected first because the loop below stores rows, and each row is looked up
    // afresh when its turn comes.
    for (const auto& [sqlId, object] : objects)
        if (!object->isDeleted())
            ids.push_back(sqlId);
    int total = 0;
    for (const int sqlId : ids) {
        const Category* original = storedById(sqlId);
        const auto found = original ? pairs.find(original->getValue().getMask()) : pairs.end();
        if (found == pairs.end())
            continue;
        const Category* pair = found->second;
        Category stored(*original);
        std::wstring block = zrplatform::formatString(L"Category = %s\n", stored.getName().c_str());
        std::wstring lines;
        total += stored.verifyStatistics(*pair, report ? &lines : nullptr, fix);
        set(&stored);
        if (report && !lines.empty())
            *report += block + lines + L"\n";
    }
    return total;
}

// The max mask is stored before the list is read, and each category as soon as it is parsed, so a
// false answer can leave part of the content taken over.
bool Categories::fromXML(const zrplatform::XMLNode& element)
{
    const std::optional<std::wstring> maxMask = childNodeText(element, L"max_mask");
    if (!maxMask)
        return false;
    Properties properties = *m_Owner.getProperties();
    properties.max_mask = ZRBitMask(*maxMask);
    m_Owner.setProperties(std::move(properties));
    const zrplatform::XMLNode list = element.getChildNode(L"categories_list");
    if (list.isEmpty())
        return false;
    // Every element from the first category on is read as one.
    bool reached = false;
    for (const zrplatform::XMLNode& child : list.getChildNodes()) {
        reached = reached || child.getName() == L"category";
        if (!reached)
            continue;
        Category category;
        if (!category.fromUnicodeXML(child, RecordFormat::olderFile))
            return false;
        set(&category);
    }
    return true;
}

} // namespace dataengine
