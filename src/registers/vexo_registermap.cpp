#include "registers/vexo_registermap.h"

#include <QApplication>
#include <QDebug>
#include <QDateTime>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPair>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QSpacerItem>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableWidget>
#include <QTextStream>
#include <QVBoxLayout>

#include "base/vexo_displaytext.h"
#include "base/messagehandler.h"
#include "base/vexo_savefile.h"
#include "registers/vexo_registerwidget.h"
#include "base/vexo_filefolders.h"
#include "base/vexo_ui.h"

namespace {

QString recordText(const QSqlRecord &record, const char *column)
{
    return record.value(QLatin1String(column)).toString();
}

// Unparsable numbers count as 0.
int parseNumber(const QString &text, int base)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok, base);
    return ok ? v : 0;
}

EbWord parseAddress(const QString &text)
{
    bool ok = false;
    const EbWord v = text.trimmed().toUInt(&ok, 16);
    return ok ? v : 0;
}

// The column of a channel table whose header is the field name, or -1.
int channelColumn(const QTableWidget *table, const QString &name)
{
    for (int c = 0; c < table->columnCount(); ++c) {
        const QTableWidgetItem *header = table->horizontalHeaderItem(c);
        if (header && header->text() == name)
            return c;
    }
    return -1;
}

bool channelCellTaken(const QTableWidget *table, int channel, const QString &name)
{
    const int column = channelColumn(table, name);
    return column >= 0 && channel >= 0 && channel < table->rowCount() && table->cellWidget(channel, column);
}

// An editor is named after the key its field is looked up by, behind the
// type prefix of its kind: spinBox_GAIN, comboBox_MODE, spinBox_OFFS0 for
// channel 0.
void nameEditor(Vexo_RegisterWidget *field, const QString &key)
{
    if (QWidget *editor = field->editor()) {
        const bool spin = field->editorKind() == Vexo_RegisterWidget::SpinBoxEditor;
        editor->setObjectName((spin ? QStringLiteral("spinBox_") : QStringLiteral("comboBox_")) + key);
    }
}

} // namespace

Vexo_RegisterMap::Vexo_RegisterMap(int interfaceType, QWidget *parent)
    : QTabWidget(parent), registerWidth(8), interfaceType(interfaceType)
{
    buildProblems = databaseProblems(QSqlDatabase::database());
    if (buildProblems.isEmpty())
        build();
    if (buildProblems.isEmpty())
        updatePending();
    else
        qDebug() << "The register map is not built:" << buildProblems.join(QStringLiteral("; "));
}

QStringList Vexo_RegisterMap::databaseProblems(const QSqlDatabase &database)
{
    // The columns the build reads by name (Tooltip is optional).
    static const QList<QPair<QString, QStringList>> tables = {
        {QStringLiteral("Register"),
         {QStringLiteral("Category"), QStringLiteral("Address"), QStringLiteral("Title"), QStringLiteral("Permission")}},
        {QStringLiteral("Symbol"),
         {QStringLiteral("Address"), QStringLiteral("Symbol"), QStringLiteral("StartBit"), QStringLiteral("StopBit"),
          QStringLiteral("Options"), QStringLiteral("Reset Value"), QStringLiteral("Channel"),
          QStringLiteral("Description")}}};
    const QStringList present = database.tables(QSql::Tables) + database.tables(QSql::Views);
    QStringList problems;
    for (const auto &table : tables) {
        const QString &name = table.first;
        // Table names in SQLite are not case-sensitive.
        if (!present.contains(name, Qt::CaseInsensitive)) {
            problems << tr("the table %1 is missing").arg(name);
            continue;
        }
        const QSqlRecord columns = database.record(name);
        bool complete = true;
        for (const QString &column : table.second) {
            if (columns.indexOf(column) < 0) {
                problems << tr("the column %1 of the table %2 is missing").arg(column, name);
                complete = false;
            }
        }
        if (!complete)
            continue;
        QSqlQuery count(database);
        if (!count.exec(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(name)) || !count.next()) {
            qDebug() << count.lastError().text();
            problems << tr("the table %1 cannot be read").arg(name);
            continue;
        }
        const qlonglong rows = count.value(0).toLongLong();
        if (rows > MaxRows)
            problems << tr("the table %1 has %2 rows, more than the %3 a device can have").arg(name).arg(rows).arg(MaxRows);
    }
    return problems;
}

Vexo_RegisterMap::~Vexo_RegisterMap()
{
    // The fields go first: their editors belong to the widget tree, which the
    // tab widget destroys afterwards.
    const QList<Vexo_RegisterWidget *> fields = widgetsByAddress.values();
    widgetsByAddress.clear();
    widgetsByName.clear();
    fieldAddresses.clear();
    qDeleteAll(fields);
}

// One tab per category, in database order.
void Vexo_RegisterMap::build()
{
    QSqlQuery categoryQuery(QSqlDatabase::database());
    if (!categoryQuery.exec(QStringLiteral("SELECT Category FROM Register"))) {
        qDebug() << categoryQuery.lastError().text();
        return;
    }
    QStringList categories;
    while (categoryQuery.next()) {
        const QString category = categoryQuery.value(0).toString();
        if (!categories.contains(category))
            categories.append(category);
    }
    for (const QString &category : qAsConst(categories))
        addCategory(category);
}

// A category's tab: one table of the channel fields above a group box of
// fields for each register.
void Vexo_RegisterMap::addCategory(const QString &category)
{
    QSqlQuery registerQuery(QSqlDatabase::database());
    registerQuery.prepare(QStringLiteral("SELECT * FROM Register WHERE Category = ?"));
    registerQuery.addBindValue(category);
    if (!registerQuery.exec()) {
        qDebug() << registerQuery.lastError().text();
        return;
    }
    // The frame goes into its scroll area while still empty: the scroll area
    // measures what it is given, and the filled frame is measured once, when
    // the tab is first laid out, rather than here as well.
    QWidget *frame = new QWidget;
    QVBoxLayout *frameLayout = new QVBoxLayout(frame);
    QScrollArea *scrollArea = new QScrollArea;
    scrollArea->setWidgetResizable(true);
    scrollArea->setWidget(frame);
    QTableWidget *channelTable = nullptr;
    while (registerQuery.next())
        addRegister(category, registerQuery.record(), frameLayout, channelTable);

    frameLayout->addItem(new QSpacerItem(20, 10, QSizePolicy::Minimum, QSizePolicy::Expanding));
    addTab(scrollArea, Vexo_DisplayText::translated(Vexo_DisplayText::RegisterContext, category));
}

// A register's fields: those of a channel go to the category's channel
// table, the others to the register's group box, which also gets the value
// and the transfer buttons.
void Vexo_RegisterMap::addRegister(const QString &category, const QSqlRecord &registerRecord,
                                   QVBoxLayout *frameLayout, QTableWidget *&channelTable)
{
    const QString addressText = recordText(registerRecord, "Address");
    const EbWord address = parseAddress(addressText);
    const QString title = Vexo_DisplayText::translated(Vexo_DisplayText::RegisterContext, recordText(registerRecord, "Title"))
                          + QStringLiteral(" (") + addressText + QStringLiteral(")");
    const QString permission = recordText(registerRecord, "Permission");
    databasePermissions.insert(address, permission);

    QSqlQuery symbolQuery(QSqlDatabase::database());
    symbolQuery.prepare(QStringLiteral("SELECT * FROM Symbol WHERE Address = ?"));
    symbolQuery.addBindValue(addressText);
    if (!symbolQuery.exec()) {
        qDebug() << symbolQuery.lastError().text();
        return;
    }
    QGroupBox *groupBox = nullptr;
    while (symbolQuery.next()) {
        const QSqlRecord record = symbolQuery.record();
        const QString name = recordText(record, "Symbol").simplified();
        bool isChannel = false;
        const int channel = recordText(record, "Channel").simplified().toInt(&isChannel, 10);
        // A cell holds one editor: a second field with the same name and
        // channel in this category would take the cell over and delete the
        // first field's editor, leaving that field without a value. The
        // first one stays; the second is not built.
        if (isChannel && channelTable && channelCellTaken(channelTable, channel, name)) {
            qWarning("Register field %s of channel %d at %s is defined twice in category %s; the second is ignored",
                     qUtf8Printable(name), channel, qUtf8Printable(addressText), qUtf8Printable(category));
            continue;
        }
        // A field lies within the 32-bit register word, its lowest bit not
        // above its highest; any other range describes no bits of the
        // register, and such a field is not built.
        const int startBit = parseNumber(recordText(record, "StartBit"), 10);
        const int stopBit = parseNumber(recordText(record, "StopBit"), 10);
        if (startBit < 0 || stopBit > 31 || stopBit < startBit) {
            qWarning("Register field %s at %s has the bit range [%d:%d], outside a register; it is ignored",
                     qUtf8Printable(name), qUtf8Printable(addressText), stopBit, startBit);
            continue;
        }
        // Field values are never negative: a negative reset value counts
        // as an unreadable one.
        const int resetValue = qMax(0, parseNumber(recordText(record, "Reset Value"), 16));
        Vexo_RegisterWidget *field = new Vexo_RegisterWidget(recordText(record, "Options"));
        field->setName(name);
        field->setTooltip(recordText(record, "Tooltip"));
        field->setPermission(permission);
        field->setStartBit(startBit);
        field->setStopBit(stopBit);
        const QStringList wide = field->refuseWideOptions();
        for (const QString &line : wide)
            qWarning("Register field %s at %s: the option \"%s\" has a code wider than the field's %d bits; it is left out",
                     qUtf8Printable(name), qUtf8Printable(addressText), qUtf8Printable(line.simplified()), field->width());
        field->setResetValue(resetValue);
        widgetsByAddress.insert(address, field);
        fieldAddresses.insert(field, address);
        connect(field, QOverload<int>::of(&Vexo_RegisterWidget::valueChanged), this, [this, address]() {
            updatePending(address);
            emit fieldValueChanged();
        });
        if (isChannel) {
            addChannelField(field, channel, record, frameLayout, channelTable);
        } else {
            if (!groupBox) {
                groupBox = new QGroupBox(title);
                frameLayout->addWidget(groupBox);
                new QHBoxLayout(groupBox);
            }
            addGroupField(field, record, groupBox);
        }
    }
    if (groupBox)
        addValueAndButtons(address, addressText, groupBox);
}

// A channel field: a cell of the channel table, whose rows are the channels
// and whose columns the field names.
void Vexo_RegisterMap::addChannelField(Vexo_RegisterWidget *field, int channel, const QSqlRecord &record,
                                       QVBoxLayout *frameLayout, QTableWidget *&channelTable)
{
    const QString name = field->name();
    widgetsByName.insert(name + QString::number(channel), field);
    nameEditor(field, name + QString::number(channel));
    if (!channelTable) {
        channelTable = new QTableWidget(0, 0);
        frameLayout->insertWidget(0, channelTable);
    }
    if (channel == channelTable->rowCount()) {
        channelTable->insertRow(channel);
        channelTable->setVerticalHeaderItem(channel, new QTableWidgetItem(tr("Ch%1", "channel").arg(channel)));
    }
    int column = channelColumn(channelTable, name);
    if (column < 0) {
        column = channelTable->columnCount();
        channelTable->insertColumn(column);
        QTableWidgetItem *header = new QTableWidgetItem(name);
        header->setToolTip(Vexo_DisplayText::translated(Vexo_DisplayText::RegisterContext, recordText(record, "Description")));
        channelTable->setHorizontalHeaderItem(column, header);
    }
    if (channel >= 0 && channel < channelTable->rowCount())
        channelTable->setCellWidget(channel, column, field->editor());
}

// A field of the register's group box: its name and bit range above its editor.
void Vexo_RegisterMap::addGroupField(Vexo_RegisterWidget *field, const QSqlRecord &record, QGroupBox *groupBox)
{
    widgetsByName.insert(field->name(), field);
    nameEditor(field, field->name());
    QHBoxLayout *groupLayout = static_cast<QHBoxLayout *>(groupBox->layout());
    QLabel *label = new QLabel(field->name() + QStringLiteral(" [") + recordText(record, "StopBit") + QStringLiteral(":")
                               + recordText(record, "StartBit") + QStringLiteral("]"));
    label->setToolTip(Vexo_DisplayText::translated(Vexo_DisplayText::RegisterContext, recordText(record, "Description")));
    QVBoxLayout *fieldLayout = new QVBoxLayout;
    fieldLayout->addWidget(label);
    fieldLayout->addWidget(field->editor());
    // Room between neighbouring fields, so labels stay apart where an editor
    // is narrower than its label.
    if (groupLayout->count() > 0)
        groupLayout->addSpacing(2 * groupBox->fontMetrics().averageCharWidth());
    groupLayout->addLayout(fieldLayout);
}

// The end of a register's group box: the register's whole value, in
// hexadecimal, beside its Read and Write buttons.
void Vexo_RegisterMap::addValueAndButtons(EbWord address, const QString &addressText, QGroupBox *groupBox)
{
    QHBoxLayout *groupLayout = static_cast<QHBoxLayout *>(groupBox->layout());
    groupLayout->addItem(new QSpacerItem(20, 10, QSizePolicy::Expanding, QSizePolicy::Minimum));
    QLabel *value = new QLabel;
    value->setObjectName(QStringLiteral("label_value_%1").arg(addressText));
    value->setToolTip(tr("Value of the register in hexadecimal"));
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    valueLabels.insert(address, value);
    groupLayout->addSpacing(2 * groupBox->fontMetrics().averageCharWidth());
    groupLayout->addWidget(value);
    const QList<Vexo_RegisterWidget *> fields = registerWidgets(address);
    for (Vexo_RegisterWidget *field : fields) {
        connect(field, QOverload<int>::of(&Vexo_RegisterWidget::valueChanged), value,
                [this, address]() { updateValueLabel(address); });
    }
    updateValueLabel(address);

    QVBoxLayout *buttonLayout = new QVBoxLayout;
    for (const char *transfer : {"Read", "Write"}) {
        QPushButton *button = new QPushButton;
        button->setObjectName(QStringLiteral("PushButton_%1_%2").arg(QLatin1String(transfer), addressText));
        connect(button, &QPushButton::clicked, this, &Vexo_RegisterMap::buttonClicked);
        buttonsByAddress.insert(address, button);
        buttonLayout->addWidget(button);
    }
    applyButtonRule(address);
    groupLayout->addLayout(buttonLayout);
}

Vexo_RegisterWidget *Vexo_RegisterMap::registerWidget(const QString &name, int channel, bool warn)
{
    Vexo_RegisterWidget *field = widgetsByName.value(name, nullptr);
    if (field)
        return field;
    const QString channelName = name + QString::number(channel);
    field = widgetsByName.value(channelName, nullptr);
    if (!field && warn && missingFieldWarnings)
        Vexo_Ui::warning(this, tr("Warning"), tr("Can not find register %1").arg(channelName));
    return field;
}

namespace {

// A multi-map keeps the latest insertion first; this hands the values of a
// key out in the order they were inserted (database order).
template <typename T>
QList<T> inInsertionOrder(const QMultiMap<EbWord, T> &map, EbWord key)
{
    QList<T> values;
    auto range = map.equal_range(key);
    for (auto it = range.first; it != range.second; ++it)
        values.prepend(it.value());
    return values;
}

} // namespace

QList<Vexo_RegisterWidget *> Vexo_RegisterMap::registerWidgets(EbWord address) const
{
    return inInsertionOrder(widgetsByAddress, address);
}

QList<EbWord> Vexo_RegisterMap::registerAddresses() const
{
    return widgetsByAddress.uniqueKeys();
}

QList<QPushButton *> Vexo_RegisterMap::registerButtons(EbWord address) const
{
    return inInsertionOrder(buttonsByAddress, address);
}

void Vexo_RegisterMap::getRegisterValues(QMap<EbWord, int> &values) const
{
    const QList<EbWord> addresses = registerAddresses();
    for (EbWord address : addresses) {
        // Summed as the unsigned register word: fields that overlap (a
        // database fault) wrap around instead of overflowing.
        quint32 sum = 0;
        const QList<Vexo_RegisterWidget *> fields = registerWidgets(address);
        for (const Vexo_RegisterWidget *field : fields)
            sum += quint32(field->registerBits());
        values[address] = int(sum);
    }
}

void Vexo_RegisterMap::setRegisterValues(const QMap<EbWord, int> &values)
{
    const QScopedValueRollback<bool> applying(applyingRegisters, true);
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        // A lock set by another register guards the chip, not the model: the
        // protected registers take their values whatever order the lock and
        // they come in.
        if (!databaseWritable(it.key()))
            continue;
        const QList<Vexo_RegisterWidget *> fields = registerWidgets(it.key());
        for (Vexo_RegisterWidget *field : fields)
            field->setRegisterValue(it.value());
    }
}

QMap<QString, int> Vexo_RegisterMap::fieldValues() const
{
    QMap<QString, int> values;
    for (auto it = widgetsByName.cbegin(); it != widgetsByName.cend(); ++it) {
        if (databaseWritable(fieldAddresses.value(it.value())))
            values.insert(it.key(), it.value()->value());
    }
    return values;
}

void Vexo_RegisterMap::setFieldValues(const QMap<QString, int> &values)
{
    const QScopedValueRollback<bool> applying(applyingRegisters, true);
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        Vexo_RegisterWidget *field = widgetsByName.value(it.key(), nullptr);
        if (field && databaseWritable(fieldAddresses.value(field)))
            field->setValue(it.value());
    }
}

bool Vexo_RegisterMap::databaseWritable(EbWord address) const
{
    return Vexo_RegisterWidget::permitsWrite(databasePermissions.value(address));
}

void Vexo_RegisterMap::setLockField(Vexo_RegisterWidget *field, const QList<EbWord> &protectedAddresses)
{
    lockField = nullptr;
    lockedAddresses.clear();
    for (auto it = widgetsByAddress.cbegin(); it != widgetsByAddress.cend(); ++it) {
        if (field && it.value() == field) {
            lockField = field;
            lockAddress = it.key();
        }
    }
    if (!lockField)
        return;
    for (EbWord address : protectedAddresses) {
        if (address != lockAddress && !lockedAddresses.contains(address))
            lockedAddresses.append(address);
    }
}

void Vexo_RegisterMap::setRegisterPermission(EbWord address, const QString &permission)
{
    const QList<Vexo_RegisterWidget *> fields = registerWidgets(address);
    for (Vexo_RegisterWidget *field : fields)
        field->setPermission(permission);
    applyButtonRule(address);
}

void Vexo_RegisterMap::setTransfersEnabled(bool enabled)
{
    transfersEnabled = enabled;
    const QList<EbWord> addresses = buttonsByAddress.uniqueKeys();
    for (EbWord address : addresses)
        applyButtonRule(address);
}

void Vexo_RegisterMap::setEditingEnabled(bool enabled)
{
    // The frame of each tab holds the editors (and the buttons); the fields'
    // own enabled state (their permission) stays as it is beneath it.
    for (int i = 0; i < count(); ++i) {
        auto *area = qobject_cast<QScrollArea *>(widget(i));
        if (QWidget *frame = area ? area->widget() : nullptr)
            frame->setEnabled(enabled);
    }
}

void Vexo_RegisterMap::reportFailure(const QString &message)
{
    failure = message;
    removeOverrideCursor();
    if (failureBoxes)
        Vexo_Ui::critical(this, tr("Error"), message);
    else
        qWarning("%s", qUtf8Printable(message));
}

bool Vexo_RegisterMap::synchroniseRegisters(bool writeFirst, QString &why)
{
    const bool boxes = failureBoxes;
    failureBoxes = false;
    const bool written = !writeFirst || writeAll(false);
    const bool read = written && readAll();
    failureBoxes = boxes;
    if (!read)
        why = failure;
    return read;
}

void Vexo_RegisterMap::forgetChipValues()
{
    for (Vexo_RegisterWidget *field : qAsConst(widgetsByAddress))
        field->forgetShadow();
    updatePending();
}

bool Vexo_RegisterMap::isPending(EbWord address, const Vexo_RegisterWidget *field) const
{
    return databaseWritable(address) && field->value() != field->shadow();
}

void Vexo_RegisterMap::updatePending(qint64 address)
{
    for (auto it = widgetsByAddress.cbegin(); it != widgetsByAddress.cend(); ++it) {
        if (address >= 0 && it.key() != EbWord(address))
            continue;
        Vexo_RegisterWidget *field = it.value();
        if (!isPending(it.key(), field)) {
            field->setPendingMark(false);
            continue;
        }
        const int chip = field->shadow();
        QString chipText;
        if (chip != Vexo_RegisterWidget::UnknownShadow) {
            chipText = field->textForValue(chip);
            if (chipText.isEmpty())
                chipText = QString::number(chip);
        }
        field->setPendingMark(true, chipText.isEmpty()
                                        ? tr("Not written to the chip yet; what the chip holds is not known. Write All "
                                             "or Run writes it.")
                                        : tr("Not written to the chip yet: the chip has %1. Write All or Run writes it.")
                                              .arg(chipText));
    }
    // The register's value is marked along with its fields.
    for (auto it = valueLabels.cbegin(); it != valueLabels.cend(); ++it) {
        if (address >= 0 && it.key() != EbWord(address))
            continue;
        bool pending = false;
        const QList<Vexo_RegisterWidget *> fields = registerWidgets(it.key());
        for (const Vexo_RegisterWidget *field : fields)
            pending = pending || field->hasPendingMark();
        QFont font = it.value()->font();
        font.setBold(pending);
        font.setItalic(pending);
        it.value()->setFont(font);
    }
    int count = 0;
    for (auto it = widgetsByAddress.cbegin(); it != widgetsByAddress.cend(); ++it)
        count += it.value()->hasPendingMark() ? 1 : 0;
    if (count != pendingCount) {
        pendingCount = count;
        emit pendingWritesChanged(count);
    }
}

// A register's Read button is for registers that can be read, its Write
// button for those that can be written (as its fields now are: a lock may
// have made them read-only); both wait while transfers are off.
void Vexo_RegisterMap::applyButtonRule(EbWord address)
{
    const QList<Vexo_RegisterWidget *> fields = registerWidgets(address);
    const QString permission = fields.isEmpty() ? databasePermissions.value(address) : fields.first()->permission();
    const bool writeOnly = !Vexo_RegisterWidget::permitsRead(permission);
    const bool readOnly = !Vexo_RegisterWidget::permitsWrite(permission);
    const QList<QPushButton *> buttons = registerButtons(address);
    for (QPushButton *button : buttons) {
        if (button->objectName().startsWith(QLatin1String("PushButton_Read_"))) {
            button->setText(writeOnly ? tr("Write Only") : tr("Read"));
            button->setEnabled(transfersEnabled && !writeOnly);
        } else {
            button->setText(readOnly ? tr("Read Only") : tr("Write"));
            button->setEnabled(transfersEnabled && !readOnly);
        }
    }
}

bool Vexo_RegisterMap::transferRead(EbWord address, EbWord &value) const
{
    switch (interfaceType) {
    case SPI:
        return ReadSPI(address, value);
    case I2C:
        return ReadI2C(1, address, value);
    case SPI_FPGA:
        return ReadSPI_FPGA(address, value);
    default: // the ZR2400 chain cannot read; other buses do not exist
        return false;
    }
}

bool Vexo_RegisterMap::transferWrite(EbWord address, EbWord value) const
{
    switch (interfaceType) {
    case SPI:
        return WriteSPI(address, value);
    case I2C:
        return WriteI2C(1, address, value);
    case SPI_FPGA:
        return WriteSPI_FPGA(address, value);
    case SPI_FPGA_ZR2400:
        return WriteSPI_FPGA_ZR2400(value);
    default:
        return false;
    }
}

void Vexo_RegisterMap::removeOverrideCursor()
{
    if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    cursorOverridden = false;
}

bool Vexo_RegisterMap::readRegister(EbWord address)
{
    failure.clear();
    const QList<Vexo_RegisterWidget *> fields = registerWidgets(address);
    if (fields.isEmpty())
        return true;
    for (const Vexo_RegisterWidget *field : fields) {
        if (!field->isReadable())
            return true;
    }
    EbWord value = 0;
    if (!transferRead(address, value)) {
        reportFailure(tr("Read from register 0x%1 failed").arg(address, 2, 16, QLatin1Char('0')));
        return false;
    }
    {
        const QScopedValueRollback<bool> applying(applyingRegisters, true);
        for (Vexo_RegisterWidget *field : fields)
            field->setRegisterValue(int(value));
    }
    // The shadows hold what the chip holds, also where a field has no item
    // for the chip's code and keeps showing its own: a changed-only write
    // then gets the shown value to the chip.
    for (Vexo_RegisterWidget *field : fields) {
        field->setShadowFromRegister(int(value));
        if (field->shadow() != field->value())
            logDebug(QStringLiteral("Register 0x%1 holds 0x%2: %3 cannot show %4 and keeps %5")
                         .arg(address, 2, 16, QLatin1Char('0'))
                         .arg(value, 2, 16, QLatin1Char('0'))
                         .arg(field->name())
                         .arg(field->shadow())
                         .arg(field->value()));
    }
    updatePending(address);
    return true;
}

bool Vexo_RegisterMap::writeRegister(EbWord address, bool changedOnly)
{
    failure.clear();
    const QList<Vexo_RegisterWidget *> fields = registerWidgets(address);
    bool needed = false;
    for (const Vexo_RegisterWidget *field : fields) {
        if (!field->isWritable())
            return true;
        if (field->needsWrite(changedOnly)) {
            needed = true;
            break;
        }
    }
    if (!needed)
        return true;
    // A protected register that the map shows unlocked may go to a chip that
    // is still locked (the lock cleared in the map only, or not known after
    // a switch): the chip would ignore it, so its lock is cleared first.
    if (lockField && lockedAddresses.contains(address) && lockField->value() == 0 && lockField->needsWrite(true)
        && !writeRegister(lockAddress, true))
        return false;

    EbWord value = 0;
    for (const Vexo_RegisterWidget *field : fields)
        value += EbWord(field->registerBits());
    if (!transferWrite(address, value)) {
        // The chip did not take the value: the shadows keep the last value it
        // did take, so the next changed-only write tries again.
        reportFailure(tr("Write to register 0x%1 failed").arg(address, 2, 16, QLatin1Char('0')));
        return false;
    }
    for (Vexo_RegisterWidget *field : fields)
        field->updateShadow();
    updatePending(address);
    return true;
}

bool Vexo_RegisterMap::writeRegister(EbWord address)
{
    return writeRegister(address, false);
}

bool Vexo_RegisterMap::readAll()
{
    QApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
    cursorOverridden = true;
    bool ok = true;
    const QList<EbWord> addresses = registerAddresses();
    for (EbWord address : addresses) {
        ok = readRegister(address);
        if (!ok)
            break;
    }
    if (cursorOverridden) {
        QApplication::restoreOverrideCursor();
        cursorOverridden = false;
    }
    return ok;
}

bool Vexo_RegisterMap::writeAll(bool changedOnly)
{
    failure.clear();
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    cursorOverridden = true;
    QList<EbWord> addresses = registerAddresses();
    bool ok = true;
    if (lockField) {
        // The chip ignores the protected registers while it is locked. A lock
        // to be set comes after their values (written with the lock lifted
        // for them); a lock to be cleared comes before them.
        if (lockField->value() != 0)
            ok = writeUnderLock(changedOnly);
        addresses.removeAll(lockAddress);
        addresses.prepend(lockAddress);
    }
    for (EbWord address : qAsConst(addresses)) {
        if (!ok)
            break;
        ok = writeRegister(address, changedOnly);
    }
    if (cursorOverridden) {
        QApplication::restoreOverrideCursor();
        cursorOverridden = false;
    }
    return ok;
}

bool Vexo_RegisterMap::needsWrite(EbWord address, bool changedOnly) const
{
    const QList<Vexo_RegisterWidget *> fields = registerWidgets(address);
    for (const Vexo_RegisterWidget *field : fields) {
        if (field->needsWrite(changedOnly))
            return true;
    }
    return false;
}

bool Vexo_RegisterMap::writeUnderLock(bool changedOnly)
{
    bool pending = false;
    for (EbWord address : qAsConst(lockedAddresses))
        pending = pending || (databaseWritable(address) && needsWrite(address, changedOnly));
    if (!pending)
        return true;
    // As an engineer would by hand: unlock (on the chip only if it is
    // locked now), write the protected registers, lock again. Clearing the
    // field lets the device make the protected fields writable meanwhile.
    const int locked = lockField->value();
    lockField->setValue(0);
    bool ok = writeRegister(lockAddress, true);
    for (EbWord address : qAsConst(lockedAddresses)) {
        if (!ok)
            break;
        ok = writeRegister(address, changedOnly);
    }
    lockField->setValue(locked);
    return ok;
}

void Vexo_RegisterMap::writeAll()
{
    writeAll(false);
}

void Vexo_RegisterMap::updateValueLabel(EbWord address)
{
    QLabel *label = valueLabels.value(address, nullptr);
    if (!label)
        return;
    uint value = 0;
    const QList<Vexo_RegisterWidget *> fields = registerWidgets(address);
    for (const Vexo_RegisterWidget *field : fields)
        value += uint(field->registerBits());
    label->setText(QStringLiteral("0x%1").arg(value, registerWidth / 4, 16, QLatin1Char('0')));
}

void Vexo_RegisterMap::saveRegister()
{
    QString start = QDir::homePath();
    if (fileFolders)
        start = fileFolders->suggestedPath(Vexo_FileFolders::Registers,
                                           fileFolders->suggestedName(QStringLiteral("csv"), QDateTime(), tr("registers")));
    QString fileName = Vexo_Ui::getSaveFileName(this, tr("Save File"), start, tr("CSV(Comma Delimited) (*.csv)"));
    if (fileName.isEmpty())
        return;
    if (fileFolders)
        fileFolders->remember(Vexo_FileFolders::Registers, fileName);
    if (!fileName.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive))
        fileName += QLatin1String(".csv");

    QMap<EbWord, int> values;
    getRegisterValues(values);
    Vexo_SaveFile file(fileName);
    if (file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        QTextStream &out = file.text();
        out << "address,value\n";
        for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
            out << QStringLiteral("0x%1,0x%2\n")
                       .arg(it.key(), 2, 16, QLatin1Char('0'))
                       .arg(uint(it.value()), registerWidth / 4, 16, QLatin1Char('0'));
        }
    }
    if (!file.commit()) {
        Vexo_Ui::critical(this, tr("Error"),
                          tr("File %1 can not be opened for write").arg(fileName) + QLatin1Char('\n') + file.errorString());
        return;
    }
    emit fileSaved(fileName);
}

void Vexo_RegisterMap::buttonClicked()
{
    QPushButton *button = qobject_cast<QPushButton *>(sender());
    if (!button)
        return;
    const QString objectName = button->objectName();
    bool ok = false;
    const EbWord address = objectName.mid(objectName.lastIndexOf(QLatin1Char('_')) + 1).toUInt(&ok, 16);
    if (!ok)
        return;
    // Only a button of this very register acts on it.
    if (!registerButtons(address).contains(button))
        return;
    if (button->text() == tr("Write"))
        writeRegister(address, false);
    else
        readRegister(address);
}
