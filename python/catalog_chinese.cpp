/*
 * Supplies the Chinese texts for catalog entries 141 to 164, which are the messages the module
 * prints itself. Entry 141 is a printf format taking an index as %zu and then a value as %s, in
 * that order.
 */
#include "python/translated_catalog.h"

namespace velquorapy {
namespace {

// Chinese texts of the entries the module prints, from entry 141 on.
constexpr ModuleEntries kChineseEntries = {
    /* 141 */ "转换索引为 %zu 的元素时出错，值为 \"%s\"",
    /* 142 */ "下界数组与上界数组的大小不一致。",
    /* 143 */ "索引数组与上界数组的大小不一致。",
    /* 144 */ "索引数组与下界数组的大小不一致。",
    /* 145 */ "需要二维矩阵",
    /* 146 */ "变量类型的数量必须与变量的数量一致",
    /* 147 */ "无法将 var_types 转换为 velquora::variable_type",
    /* 148 */ "目标函数中变量系数的数量必须与变量的数量一致",
    /* 149 */ "右端值的数量必须与约束的数量一致",
    /* 150 */ "无法将约束的右端转换为 double",
    /* 151 */ "senses 的数量必须与约束的数量一致",
    /* 152 */ "无法将 senses 转换为 velquora::constraint_sense",
    /* 153 */ "无法将系数转换为 double",
    /* 154 */ "无效的矩阵对象。需要有效的 scipy.sparse.csr_matrix 或 numpy.array 对象",
    /* 155 */ "没有约束的数据，无法添加空约束",
    /* 156 */ "不支持的幂次",
    /* 157 */ "定义二次表达式的矩阵必须是方阵",
    /* 158 */ "变量的数量必须为正数",
    /* 159 */ "矩阵中的变量数量必须等于模型中的变量数量",
    /* 160 */ "无法将 lower_bounds 转换为 double 或 double 数组",
    /* 161 */ "上界的数量必须与变量的数量一致",
    /* 162 */ "无法将 upper_bounds 转换为 double 或 double 数组",
    /* 163 */ "无法将线性系数转换为 double 或 double 数组",
    /* 164 */ "下界的数量必须与变量的数量一致",
};

// Built in the same way as the English catalog, but with its own prefix string.
constexpr auto kChinesePlaceholders = make_placeholders("消息 ");
// Joins the placeholders with the entries in one constexpr table, so no work happens at load time.
constexpr TranslatedTable kChineseTable = make_translated_table(kChinesePlaceholders, kChineseEntries);

}  // namespace

// This reference points into a constexpr object with static storage, so it is valid for the whole
// program and nothing is copied.
CatalogTable& kChineseCatalog = kChineseTable.texts;

}  // namespace velquorapy
