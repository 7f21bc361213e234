/*
 * Turns the introspection XML into a table of interfaces in one forward pass, remembering which
 * interface and method it is inside, and merges such a table into the known one without replacing
 * entries.
 */
#include "platform/qt/atspi_gate/introspection.h"

#include <QByteArray>
#include <QLatin1String>
#include <QXmlStreamReader>
#include <utility>

Declarations read_introspection(std::string_view xml) {
    Declarations found;
    DeclaredInterface* interface = nullptr;
    std::string method;
    std::string signature;
    bool in_method = false;
    QXmlStreamReader reader{QByteArray(xml.data(), static_cast<qsizetype>(xml.size()))};
    while (!reader.atEnd()) {
        reader.readNext();
        const QXmlStreamAttributes attributes = reader.attributes();
        const auto attribute = [&](const char* name) {
            return attributes.value(QLatin1String(name)).toString().toStdString();
        };
        if (reader.isStartElement() && reader.name() == u"interface") {
            // The pointer stays good while later interfaces are added, as std::map never moves its
            // entries; an interface named twice gathers the members of both.
            interface = &found[attribute("name")];
        } else if (reader.isStartElement() && reader.name() == u"method" && interface != nullptr) {
            method = attribute("name");
            signature.clear();
            in_method = true;
        } else if (reader.isStartElement() && reader.name() == u"arg" && in_method &&
                   attributes.value(QLatin1String("direction")) != u"out") {
            // An argument without a direction counts as one passed in: i, then s marked "out",
            // then u give "iu". A signal's arguments are passed over, in_method being false there.
            signature += attribute("type");
        } else if (reader.isStartElement() && reader.name() == u"property" &&
                   interface != nullptr) {
            const std::string access = attribute("access");
            // "readwrite" contains both words, so it sets both flags.
            interface->properties[attribute("name")] = {attribute("type"),
                                                        access.find("read") != std::string::npos,
                                                        access.find("write") != std::string::npos};
        } else if (reader.isEndElement() && reader.name() == u"method" && in_method) {
            interface->methods[method] = signature;
            in_method = false;
        } else if (reader.isEndElement() && reader.name() == u"interface") {
            interface = nullptr;
        }
    }
    // A parse error ends the loop too, so what was gathered before it is dropped here.
    if (reader.hasError()) return {};
    return found;
}

void learn_interfaces(Declarations& known, Declarations&& found) {
    for (auto& interface : found) known.try_emplace(interface.first, std::move(interface.second));
}
