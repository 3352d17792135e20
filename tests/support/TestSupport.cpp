#include "TestSupport.h"

#include "core/Program.h"
#include "core/SysInfo.h"
#include "core/SharedState.h"
#include "gui/MessageBox.h"
#include "core/MessageCatalog.h"
#include "core/Catalogue.h"
#include "core/ChannelTable.h"
#include "core/ModelCatalogue.h"
#include "core/RadioSettings.h"

#include <QFile>

MessageRecorder::MessageRecorder()
{
    SetMsgBoxHandler([this](const QString &caption, const QString &text, int kind) {
        m_shown.append({caption, text, kind});
        if (!m_answers.isEmpty())
            return m_answers.takeFirst();
        return kind == MsgYesNo ? int(MsgYes) : kind == MsgRetryCancel ? int(MsgRetry) : int(MsgOk);
    });
}

MessageRecorder::~MessageRecorder()
{
    SetMsgBoxHandler({});
}

QStringList MessageRecorder::texts() const
{
    QStringList list;
    for (const ShownMessage &m : m_shown)
        list.append(m.text);
    return list;
}

ProgramFixture::ProgramFixture()
{
    SharedState &all = All();
    const QString product = all.ProductName; // set once, with the model table
    all = SharedState{};
    all.ProductName = product;
    DataModuleCreate(dir());
    selectModel(QStringLiteral("5520"));
    Channels().ResetRows(all.ChannelCount);
}

void ProgramFixture::selectModel(const QString &code, const QString &band)
{
    const RadioModel *model = MacList().FindByCode(code);
    SelectModel(model);
    SelectBand(band.isEmpty() ? model->DefaultBand : band);
}

void ProgramFixture::writeFile(const QString &name, const QByteArray &content) const
{
    QFile file(path(name));
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
}

QByteArray ProgramFixture::readFile(const QString &name) const
{
    QFile file(path(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
