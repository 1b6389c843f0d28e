#pragma once
// A label drawn on a transparent background with a soft light halo of n
// pixels around its letters, as the desktop's glow effect draws captions.
#include <QImage>
#include <QLabel>

namespace nimbora {

class GlowLabel : public QLabel {
    Q_OBJECT
public:
    explicit GlowLabel(QWidget *parent = nullptr);

    int glowSize() const { return m_glow; }
    void setGlowSize(int pixels);

    // Automatic size: the label grows with its text from its top-left
    // corner. Fixed: it keeps its box and cuts the text at its edge.
    bool autoSize() const { return m_autoSize; }
    void setAutoSize(bool on);

    void setText(const QString &text); // hides QLabel::setText to resize

    // The box the text needs: its widest line and its lines' height, with
    // the glow's room on every side. An automatic-size label takes it.
    QSize textBoxSize() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void adjustToText();
    int m_glow = 0;
    bool m_autoSize = false;
    QImage m_halo; // the last halo drawn, and what it was drawn for
    QString m_haloKey;
};

} // namespace nimbora
