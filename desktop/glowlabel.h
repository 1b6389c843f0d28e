#pragma once
// A label drawn on a transparent background with a soft light halo of n
// pixels around its letters, as the desktop's glow effect draws captions.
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

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void adjustToText();
    int m_glow = 0;
    bool m_autoSize = false;
};

} // namespace nimbora
