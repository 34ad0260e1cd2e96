#pragma once

#include "tavok/error/ReportThrow.h"
#include "tavok/object/AbstractFactory.h"
#include "tavok/object/FactoryExc.h"
#include "tavok/object/PtrRefs.h"

namespace tavok
{

// Makes the reference block of one object while a stream reads the pointers that share it.
// Unregistered; its addresses are the blocks' counts (PtrRefsData*), where the stream reads the
// stored use count.
template <typename T> class RefsIoFactory final : public AbstractFactory
{
public:
    using Block = PtrRefsImpl<T*, CheckedDeleter<T>>;

    explicit RefsIoFactory(T* object) : object_(object) {}

    void* allocate() override { return ::operator new(sizeof(Block)); }
    void deallocate(void* storage) override { ::operator delete(storage); }
    void* create_obj() override { return static_cast<PtrRefsData*>(new Block(0, 0, object_)); }
    // Lets go of a block made by create_obj that no pointer took.
    void destroy(void* counts) override
    {
        if (counts)
            PtrRefs::from_counts(static_cast<PtrRefsData*>(counts))->destroy();
    }
    void* uninitialized_copy(void*, const void*) override
    {
        const FactoryExc error("t::Factory::uninitialized_copy(): The factory does not support this method.",
                               "");
        report_throw(SourceLocation{"AbstractFactory", 0, "tavok::RefsIoFactory::uninitialized_copy"}, error);
        throw error;
    }
    unsigned buffer_size() const override { return sizeof(PtrRefsData::use); }

    // The block behind counts made by a factory of this type, when it holds object.
    static Block* block_of(void* counts, const T* object)
    {
        auto* block = dynamic_cast<Block*>(PtrRefs::from_counts(static_cast<PtrRefsData*>(counts)));
        return block && block->get() == object ? block : nullptr;
    }

private:
    T* object_;
};

} // namespace tavok
