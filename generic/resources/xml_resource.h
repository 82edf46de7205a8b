#pragma once
// XML resources: ".xml" files parsed into a data object of a chosen kind (a
// property record by default, or the generic element tree, or a kind another
// subsystem registers).
#include <map>
#include <memory>
#include <mutex>

#include "generic/object/property_record.h"
#include "generic/object/symbol.h"
#include "generic/resources/resource.h"
#include "generic/streams/stream.h"
#include "generic/xml/generic_parser.h"
#include "generic/xml/record_parser.h"

namespace vhapplication {

class RESOURCE_MANAGER;

// The parsed content of an XML resource.
class XML_RESOURCE_DATA {
public:
    XML_RESOURCE_DATA() = default;
    virtual ~XML_RESOURCE_DATA() = default;
    XML_RESOURCE_DATA(const XML_RESOURCE_DATA&) = delete;
    XML_RESOURCE_DATA& operator=(const XML_RESOURCE_DATA&) = delete;

    virtual bool has_content() const = 0;
    virtual vhcore::SYMBOL get_kind() const = 0;
    // Parses the whole stream (null: fails); true when it gave content.
    virtual bool parse(const vhcore::INPUT_STREAM_REFERENCE& stream, RESOURCE_ID name) = 0;
    virtual void clear() = 0;
    virtual bool is_cacheable() const { return false; }
    virtual int32_t read_cache(vhcore::INPUT_STREAM& stream) { return stream.status; }
    virtual int32_t write_cache(vhcore::OUTPUT_STREAM& stream) const { return stream.status; }
};

// The kind names of the frame's own data.
const vhcore::SYMBOL& xml_record_data_kind();   // "xml_resource_record_data"
const vhcore::SYMBOL& xml_generic_data_kind();  // "xml_resource_generic_data"

// The property record built from the whole file by the record parser.
class XML_RECORD_RESOURCE_DATA : public XML_RESOURCE_DATA {
public:
    XML_RECORD_RESOURCE_DATA() : kind_(xml_record_data_kind()) {}

    bool has_content() const override { return !record.is_empty(); }
    vhcore::SYMBOL get_kind() const override { return kind_; }
    bool parse(const vhcore::INPUT_STREAM_REFERENCE& stream, RESOURCE_ID name) override;
    void clear() override { record.clear(); }

    vhcore::RECORD record;

protected:
    explicit XML_RECORD_RESOURCE_DATA(vhcore::SYMBOL kind) : kind_(kind) {}
    // Replaces the record with what PARSER builds from the stream.
    template <class PARSER>
    bool parse_with(const vhcore::INPUT_STREAM_REFERENCE& stream, RESOURCE_ID name);

private:
    vhcore::SYMBOL kind_;
};

// Record data read by another parser (the generic element tree, say).
template <class PARSER>
class XML_RECORD_RESOURCE_DATA_TEMPLATE : public XML_RECORD_RESOURCE_DATA {
public:
    explicit XML_RECORD_RESOURCE_DATA_TEMPLATE(vhcore::SYMBOL kind) : XML_RECORD_RESOURCE_DATA(kind) {}
    bool parse(const vhcore::INPUT_STREAM_REFERENCE& stream, RESOURCE_ID name) override {
        return parse_with<PARSER>(stream, name);
    }
};

class XML_GENERIC_RESOURCE_DATA final : public XML_RECORD_RESOURCE_DATA_TEMPLATE<vhxml::GENERIC_PARSER> {
public:
    XML_GENERIC_RESOURCE_DATA() : XML_RECORD_RESOURCE_DATA_TEMPLATE(xml_generic_data_kind()) {}
};

class XML_RESOURCE_IMP;
using XML_RESOURCE_REFERENCE = vhcore::REFERENCE_COUNTER<XML_RESOURCE_IMP>;
XML_RESOURCE_REFERENCE get_xml_record_resource(RESOURCE_MANAGER& manager, RESOURCE_ID name, vhcore::SYMBOL kind);

class XML_RESOURCE_IMP final : public RESOURCE_IMP {
public:
    XML_RESOURCE_IMP(const vhcore::FILE_ITEM_REFERENCE& root, const RESOURCE_CACHE_REFERENCE& cache);
    ~XML_RESOURCE_IMP() override;

    static void* operator new(size_t size);
    static void operator delete(void* block, size_t size);

    const RESOURCE_TYPE* get_type() const override;
    bool is_loaded() const override;
    void unload() override;
    bool load(RESOURCE_ID name) override;
    int32_t read_cache(vhcore::INPUT_STREAM* stream) override;
    int32_t write_cache(vhcore::OUTPUT_STREAM* stream) const override;

    XML_RESOURCE_DATA* get_data() const { return data_.get(); }
    // Replaces the data object unless the resource is loaded; true when
    // replaced.
    bool set_data(std::unique_ptr<XML_RESOURCE_DATA> data);

private:
    friend XML_RESOURCE_REFERENCE get_xml_record_resource(RESOURCE_MANAGER& manager, RESOURCE_ID name,
                                                          vhcore::SYMBOL kind);

    bool is_loaded_locked() const { return data_ && data_->has_content(); }
    bool load_locked(RESOURCE_ID name);

    // Serialises choosing, parsing and clearing the data: two threads may
    // look the same resource up at once, and neither may free data the other
    // is filling.
    mutable std::mutex data_mutex_;
    std::unique_ptr<XML_RESOURCE_DATA> data_;
};

class XML_RESOURCE_TYPE_IMP final : public RESOURCE_TYPE {
public:
    class XML_RESOURCE_DATA_CONSTRUCTOR {
    public:
        virtual ~XML_RESOURCE_DATA_CONSTRUCTOR() = default;
        virtual std::unique_ptr<XML_RESOURCE_DATA> create() const = 0;
    };
    template <class DATA>
    class XML_RESOURCE_DATA_CONSTRUCTOR_TEMPLATE final : public XML_RESOURCE_DATA_CONSTRUCTOR {
    public:
        std::unique_ptr<XML_RESOURCE_DATA> create() const override { return std::make_unique<DATA>(); }
    };

    static XML_RESOURCE_TYPE_IMP& get_instance();

    // Registers the frame's data kinds once; record data becomes the default.
    void on_registered() override;
    RESOURCE_REFERENCE create_resource(const vhcore::FILE_ITEM_REFERENCE& root,
                                       const RESOURCE_CACHE_REFERENCE& cache) override;
    bool handles_extension(vhcore::SYMBOL extension) const override;

    // Adds a kind (kept when already present); the type owns the constructor.
    void add_data_constructor(vhcore::SYMBOL kind, std::unique_ptr<XML_RESOURCE_DATA_CONSTRUCTOR> constructor);
    bool has_data_constructor(vhcore::SYMBOL kind) const;
    // A new, empty data object of the kind; null when none is registered.
    std::unique_ptr<XML_RESOURCE_DATA> create_data(vhcore::SYMBOL kind) const;

    vhcore::SYMBOL default_data_kind;

private:
    XML_RESOURCE_TYPE_IMP();

    std::map<vhcore::SYMBOL, std::unique_ptr<XML_RESOURCE_DATA_CONSTRUCTOR>> data_constructors_;
};

// A loaded XML resource of `name` (mappings followed) whose data is of
// `kind`; null when there is none or it cannot be loaded. When the registered
// resource is already loaded with another kind, the answer is a private copy
// parsed again with the wanted kind.
XML_RESOURCE_REFERENCE get_xml_record_resource(RESOURCE_MANAGER& manager, RESOURCE_ID name, vhcore::SYMBOL kind);
XML_RESOURCE_REFERENCE get_xml_record_data_resource(RESOURCE_MANAGER& manager, RESOURCE_ID name);
// The record of record data; a shared empty record otherwise. Valid while the
// caller holds the resource.
const vhcore::RECORD& get_xml_resource_records(const XML_RESOURCE_IMP* resource);
// A loaded copy of `existing` that the manager does not know, with data of
// `kind`; null when it does not load.
XML_RESOURCE_REFERENCE make_private_xml_resource(const XML_RESOURCE_IMP& existing, RESOURCE_ID name,
                                                 vhcore::SYMBOL kind);

}  // namespace vhapplication
