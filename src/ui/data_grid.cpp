/*
 * Shows a dataset or a plain item model as a table with a filter row above and column totals
 * below, and keeps the table's cursor and the dataset's record together. Rows pass from the source
 * through a filtering proxy to the view; currentRow, setCurrentRow and rowActivated speak of
 * source rows, while the totals walk the filtered ones. datasetMoved carries the dataset's
 * position into the view, viewMoved carries the user's move back, and m_syncing stops the echo. To
 * change the source, the proxy is emptied first, then the old dataset is let go, then the new
 * model is attached.
 */
#include "ui/data_grid.h"

#include "datastore/dataset.h"
#include "datastore/errors.h"
#include "ui/dataset_model.h"
#include "ui/filter_row.h"
#include "ui/footer_row.h"
#include "ui/grid_filter_model.h"
#include "ui/grid_layout_file.h"
#include "ui/grid_view.h"
#include "ui/text_fit.h"
#include "util/errors.h"
#include "util/fixed_point.h"
#include "util/number_text.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QApplication>
#include <QMenu>
#include <QVBoxLayout>

namespace zelvio::ui {

DataGrid::DataGrid(QWidget *parent)
    : QWidget(parent), m_view(new GridView(this)), m_proxy(new GridFilterModel(this))
{
    // setModel creates the selection model that the currentChanged connection below listens to.
    // Another setModel on the view would replace it and leave viewMoved unconnected, so new
    // sources go into the proxy instead.
    m_view->setModel(m_proxy);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Header clicks go to headerClicked, which asks the owner for rows in a new order instead of
    // reordering them here.
    m_view->setSortingEnabled(false);
    m_view->setTabKeyNavigation(false);
    m_view->verticalHeader()->hide();
    m_view->horizontalHeader()->setSectionsMovable(true);
    m_view->horizontalHeader()->setHighlightSections(false);
    m_view->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);

    m_filterRow = new FilterRow(m_view, this);
    m_footer = new FooterRow(m_view, this);
    m_filterRow->hide();
    m_footer->hide();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_filterRow);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_footer);
    setFocusProxy(m_view);

    connect(m_filterRow, &FilterRow::filterChanged, m_proxy, &GridFilterModel::setColumnFilter);
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) { viewMoved(current); });
    connect(m_view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        const int row = sourceRowOf(index);
        if (row >= 0)
            Q_EMIT rowActivated(row);
    });
    connect(m_view, &GridView::enterPressed, this, [this](const QModelIndex &index) {
        const int row = sourceRowOf(index);
        if (row >= 0)
            Q_EMIT rowActivated(row);
    });
    connect(m_view->horizontalHeader(), &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        // Built afresh for each opening, so captions and check marks are current. exec returns
        // after the menu has closed and the toggle has been handled, so the menu can be deleted at
        // once.
        QMenu *menu = createColumnChooserMenu(this);
        menu->exec(m_view->horizontalHeader()->mapToGlobal(pos));
        delete menu;
    });

    connect(m_view->horizontalHeader(), &QHeaderView::sectionClicked, this, &DataGrid::headerClicked);

    const auto sums = [this] { updateFooter(); };
    // The totals cover what the filter lets through, so they follow the proxy's signals and not
    // those of the source.
    connect(m_proxy, &QAbstractItemModel::rowsInserted, this, sums);
    connect(m_proxy, &QAbstractItemModel::rowsRemoved, this, sums);
    connect(m_proxy, &QAbstractItemModel::modelReset, this, sums);
    connect(m_proxy, &QAbstractItemModel::layoutChanged, this, sums);
    connect(m_proxy, &QAbstractItemModel::dataChanged, this, sums);
    // A reset forgets the view's cursor; the dataset still has its row.
    connect(m_proxy, &QAbstractItemModel::modelReset, this, [this] { datasetMoved(); });
    connect(m_proxy, &QAbstractItemModel::layoutChanged, this, [this] { datasetMoved(); });
}

DataGrid::~DataGrid()
{
    // The view must let go of the rows before the model that holds them goes.
    m_source = nullptr;
    // Emptying the proxy resets it, and the reset calls datasetMoved. With m_source already null
    // that call returns before it touches the dataset.
    m_proxy->setSourceModel(nullptr);
    detachDataset();
}

// Callers empty the proxy beforehand, so the model deleted here is no longer on show. The dataset
// is not owned and is merely forgotten. Without a dataset model the delete does nothing.
void DataGrid::detachDataset()
{
    for (const QMetaObject::Connection &c : m_datasetConnections)
        disconnect(c);
    m_datasetConnections.clear();
    m_dataset = nullptr;
    delete m_datasetModel;
    m_datasetModel = nullptr;
}

void DataGrid::attach(QAbstractItemModel *source)
{
    // Filters go by column number: text left over from the old source would filter an unrelated
    // column of the new one.
    m_filterRow->clear();
    m_proxy->clearFilters();
    // Set before the proxy gets the model, because the reset that follows calls datasetMoved,
    // which needs m_source to place the cursor.
    m_source = source;
    m_proxy->setSourceModel(source);
    widenSectionsToCaptions(*m_view->horizontalHeader());
    // Footer sums, unlike filters, survive a change of source and now apply to the same column
    // numbers of the new one.
    updateFooter();
}

void DataGrid::setDataset(datastore::Dataset *dataset, GridColumns columns)
{
    m_source = nullptr;
    m_proxy->setSourceModel(nullptr);
    detachDataset();
    m_dataset = dataset;
    // Made even for a null dataset, so there is still a DatasetModel to ask for columns; just the
    // cursor connections are left out.
    m_datasetModel = new DatasetModel(dataset, std::move(columns), this);
    if (dataset) {
        // The model listens first (it was made first), so by the time the grid moves its cursor the
        // rows are already in place.
        m_datasetConnections << connect(dataset, &datastore::Dataset::currentChanged, this, [this] { datasetMoved(); });
        m_datasetConnections << connect(dataset, &datastore::Dataset::rowsReset, this, [this] { datasetMoved(); });
        m_datasetConnections << connect(dataset, &datastore::Dataset::stateChanged, this, [this] { datasetMoved(); });
    }
    attach(m_datasetModel);
    datasetMoved();
}

// The caller keeps ownership of `model`: detachDataset deletes nothing but the grid's own
// DatasetModel. With no dataset attached, the cursor moves without consulting one.
void DataGrid::setModel(QAbstractItemModel *model)
{
    m_source = nullptr;
    m_proxy->setSourceModel(nullptr);
    detachDataset();
    attach(model);
}

int DataGrid::columnOf(const QString &field) const { return m_datasetModel ? m_datasetModel->columnOf(field) : -1; }

// With source rows 0 to 4 and a filter that leaves rows 1 and 3, view row 1 gives 3. An invalid
// index gives -1.
int DataGrid::sourceRowOf(const QModelIndex &viewIndex) const
{
    if (!viewIndex.isValid())
        return -1;
    return m_proxy->mapToSource(viewIndex).row();
}

int DataGrid::currentRow() const { return sourceRowOf(m_view->currentIndex()); }

int DataGrid::focusedColumn() const
{
    const QModelIndex current = m_view->currentIndex();
    if (current.isValid())
        return current.column();
    // With no current cell the leftmost visible column is taken, by position on screen, since the
    // user can drag headers around. If none is visible the result is 0.
    const QHeaderView *h = m_view->horizontalHeader();
    for (int visual = 0; visual < h->count(); ++visual) {
        if (!h->isSectionHidden(h->logicalIndex(visual)))
            return h->logicalIndex(visual);
    }
    return 0;
}

void DataGrid::setCurrentRow(int row)
{
    if (!m_source || row < 0 || row >= m_source->rowCount())
        return;
    // The view's column number is used on the source as well, so the proxy must leave columns as
    // they are. A row that is filtered out maps to an invalid index and the cursor stays put.
    const QModelIndex index = m_proxy->mapFromSource(m_source->index(row, focusedColumn()));
    if (index.isValid())
        m_view->setCurrentIndex(index);
}

void DataGrid::setFocusedColumn(int column)
{
    const QModelIndex current = m_view->currentIndex();
    if (!current.isValid() || column < 0 || column >= m_proxy->columnCount())
        return;
    m_view->setCurrentIndex(m_proxy->index(current.row(), column));
}

int DataGrid::visibleRowCount() const { return m_proxy->rowCount(); }

// Past the last visible row index() returns an invalid index, so the result is -1.
int DataGrid::visibleRowAt(int viewRow) const { return sourceRowOf(m_proxy->index(viewRow, 0)); }

void DataGrid::datasetMoved()
{
    // m_syncing is set while this method moves the cursor itself: setCurrentIndex calls viewMoved
    // at once, and that must not move the dataset in turn.
    if (m_syncing || !m_dataset || !m_source)
        return;
    const int row = m_dataset->recNo();
    QModelIndex target;
    if (row >= 0 && row < m_source->rowCount())
        target = m_proxy->mapFromSource(m_source->index(row, focusedColumn()));
    // Two invalid indexes compare equal, so a grid with no current cell and no row to show also
    // stops here.
    if (target == m_view->currentIndex())
        return;
    m_syncing = true;
    if (target.isValid()) {
        m_view->setCurrentIndex(target);
        m_view->scrollTo(target);
    } else {
        // The dataset's row is filtered out (or there is none): nothing in the grid is current.
        m_view->selectionModel()->clear();
    }
    m_syncing = false;
}

void DataGrid::viewMoved(const QModelIndex &current)
{
    const int row = sourceRowOf(current);
    if (!m_syncing && m_dataset && row >= 0 && row != m_dataset->recNo()) {
        // During an edit the dataset keeps its row and the cursor is sent back. The nested
        // viewMoved announces the row returned to; the refused row is not announced.
        if (m_dataset->isEditing()) {
            datasetMoved();
            return;
        }
        try {
            // When the dataset announces its new row, datasetMoved finds the view already there
            // and returns.
            m_dataset->moveTo(row);
        } catch (const datastore::SilentAbort &) {
            // Already reported to the user; the grid goes back to where the dataset stayed.
            datasetMoved();
            return;
        }
    }
    // Also reached when the dataset moved the cursor, and with -1 when nothing is current.
    Q_EMIT currentRowChanged(row);
}

void DataGrid::setFilterRowVisible(bool visible)
{
    m_filterRow->setVisible(visible);
    // A filter without its row would go on hiding records with nothing on screen to show why.
    if (!visible) {
        m_filterRow->clear();
        m_proxy->clearFilters();
    }
}

// isHidden looks at the row's own setting, so the answer is right even before the window is shown;
// isVisible would be false until then.
bool DataGrid::isFilterRowVisible() const { return !m_filterRow->isHidden(); }

void DataGrid::setColumnFilter(int column, const QString &text)
{
    if (QLineEdit *e = m_filterRow->editor(column))
        e->setText(text); // the box tells the filter model
    else
        m_proxy->setColumnFilter(column, text);
}

void DataGrid::setFooterSum(int column, ColumnFormat format)
{
    m_sums[column] = format;
    updateFooter();
}

void DataGrid::removeFooterSum(int column)
{
    m_sums.remove(column);
    updateFooter();
}

util::Money DataGrid::cellAmount(int viewRow, int column) const
{
    const QModelIndex index = m_proxy->index(viewRow, column);
    const QVariant value = m_datasetModel ? index.data(DatasetModel::ValueRole) : index.data(Qt::EditRole);
    // Doubles, whole numbers, Money and Quantity values and display texts ("1.234,50", as the basket
    // keeps its numbers) all read exactly; a cell that is no number counts as nothing.
    try {
        return util::Money::fromVariant(value);
    } catch (const util::ConversionError &) {
        return util::Money();
    }
}

// Visible rows holding "1.234,50", "abc" and 10 add up to 1244.50, as the text counts as zero. A
// column the present source does not have sums to zero.
util::Money DataGrid::footerSum(int column) const
{
    if (column < 0 || column >= m_proxy->columnCount())
        return util::Money();
    util::Money sum;
    for (int row = 0; row < m_proxy->rowCount(); ++row)
        sum += cellAmount(row, column);
    return sum;
}

QString DataGrid::footerText(int column) const { return m_footer->text(column); }

void DataGrid::updateFooter()
{
    m_footer->setVisible(!m_sums.isEmpty());
    // Cleared first, so the total of a removed sum does not linger.
    m_footer->clearTexts();
    for (auto it = m_sums.cbegin(); it != m_sums.cend(); ++it) {
        ColumnFormat format = it.value();
        if (format == ColumnFormat::Auto && m_datasetModel)
            format = m_datasetModel->columnFormat(it.key());
        // Auto itself is not numeric, so a plain model's column lands here, as does one shown as
        // text or date: a total of 1234.5 reads "1.234,5".
        if (!isNumericFormat(format))
            format = ColumnFormat::Quantity;
        m_footer->setText(it.key(), formatCell(QVariant::fromValue(footerSum(it.key())), format));
    }
}

void DataGrid::setEmptyText(const QString &text) { m_view->setEmptyText(text); }

QString DataGrid::emptyText() const { return m_view->emptyText(); }

void DataGrid::setIncrementalSearch(bool on) { m_view->setIncrementalSearch(on); }

// The set holds the exceptions, so a column not mentioned yet is offered in the menu.
void DataGrid::setColumnChoosable(int column, bool choosable)
{
    if (choosable)
        m_notChoosable.remove(column);
    else
        m_notChoosable.insert(column);
}

bool DataGrid::isColumnChoosable(int column) const { return !m_notChoosable.contains(column); }

void DataGrid::setColumnHidden(int column, bool hidden) { m_view->setColumnHidden(column, hidden); }

bool DataGrid::isColumnHidden(int column) const { return m_view->isColumnHidden(column); }

QMenu *DataGrid::createColumnChooserMenu(QWidget *parent)
{
    auto *menu = new QMenu(parent);
    const QHeaderView *h = m_view->horizontalHeader();
    // Walks the header by position on screen, so the menu lists the columns in the order the user
    // sees them.
    for (int visual = 0; visual < h->count(); ++visual) {
        const int column = h->logicalIndex(visual);
        if (!isColumnChoosable(column))
            continue;
        QAction *action = menu->addAction(m_proxy->headerData(column, Qt::Horizontal).toString());
        action->setCheckable(true);
        action->setChecked(!m_view->isColumnHidden(column));
        action->setData(column);
        connect(action, &QAction::toggled, this, [this, action, column](bool shown) {
            if (!shown) {
                // Counted before the column is hidden, so 1 means it is the last one. Columns kept
                // out of the menu count too: while one of those is shown, the last listed column
                // may go.
                int visible = 0;
                for (int c = 0; c < m_proxy->columnCount(); ++c)
                    visible += m_view->isColumnHidden(c) ? 0 : 1;
                // The last column stays: a grid without columns has no header left to bring them back.
                if (visible <= 1) {
                    // Without the blocker setChecked would emit toggled and enter this handler
                    // again.
                    const QSignalBlocker block(action);
                    action->setChecked(true);
                    return;
                }
            }
            m_view->setColumnHidden(column, !shown);
        });
    }
    return menu;
}

void DataGrid::setServerSorting(bool on)
{
    m_serverSorting = on;
    // The remembered order is dropped whether sorting goes on or off, and no sortRequested
    // follows, so the rows stay as they are.
    m_sort.clear();
    m_view->horizontalHeader()->setSortIndicatorShown(on);
    m_view->horizontalHeader()->setSectionsClickable(true);
}

QString DataGrid::sortOrderText() const
{
    QStringList parts;
    for (const auto &[column, order] : m_sort) {
        // The order may still name a column from an earlier, wider source; such an entry is passed
        // over.
        if (!m_datasetModel || column >= m_datasetModel->columns().size())
            continue;
        parts << m_datasetModel->columns()[column].field + (order == Qt::DescendingOrder ? QStringLiteral(" DESC") : QString());
    }
    return parts.join(QStringLiteral(", "));
}

// The position in m_sort is the sort priority. A click on field name gives "name"; two
// Shift-clicks on price then make it "name, price" and "name, price DESC". A plain click on name
// after that leaves "name DESC" alone.
void DataGrid::headerClicked(int column)
{
    if (!m_serverSorting || !m_datasetModel)
        return;
    const bool adding = QApplication::keyboardModifiers() & Qt::ShiftModifier;
    qsizetype at = -1;
    for (qsizetype i = 0; i < m_sort.size(); ++i) {
        if (m_sort[i].first == column)
            at = i;
    }
    Qt::SortOrder order = Qt::AscendingOrder;
    if (at >= 0)
        order = m_sort[at].second == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    if (adding) {
        if (at >= 0)
            m_sort[at].second = order;
        else
            m_sort.append({column, order});
    } else {
        m_sort = {{column, order}};
    }
    // Makes the header's arrow agree with m_sort. With several sort columns the arrow marks the
    // one clicked last.
    m_view->horizontalHeader()->setSortIndicator(column, order);
    Q_EMIT sortRequested(sortOrderText());
}

// Saving and restoring must name columns alike, so both take their keys here, in model order and
// not screen order. Dataset columns go by field, which a reworded caption does not change; a plain
// model offers just its captions.
QStringList DataGrid::layoutKeys() const
{
    QStringList keys;
    if (m_datasetModel) {
        for (const GridColumn &c : m_datasetModel->columns())
            keys << c.field;
        return keys;
    }
    for (int c = 0; c < m_proxy->columnCount(); ++c)
        keys << m_proxy->headerData(c, Qt::Horizontal).toString();
    return keys;
}

void DataGrid::saveLayout(const QString &file, const QString &view) const
{
    saveGridLayout(*m_view->horizontalHeader(), layoutKeys(), file, view);
}

// Call it after setDataset or setModel: the keys come from the model attached now, and with none
// attached the list is empty.
bool DataGrid::restoreLayout(const QString &file, const QString &view)
{
    return restoreGridLayout(*m_view->horizontalHeader(), layoutKeys(), file, view);
}

} // namespace zelvio::ui
