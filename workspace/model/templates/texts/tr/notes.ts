// The notes a template (or a sample work, under "sample:" and its id) adds beside the manuscript (Turkish).
import type { NoteTexts } from '../../textTypes';

export const notes: NoteTexts = {
  "roman-yedi-merhale": {
    wayfarer: {
      name: "Yolcu",
      text: "Adı, yaşı, nerede yaşadığı. Derdi nedir, neyi kaybetmekten korkuyor? İlk bölümde onu tanıtan tek bir ayrıntı yaz.",
    },
    need: {
      name: "Dert",
      text: "Kitabı yürüten tek cümle. Yolcu en sonunda bu dertle ne yapıyor? Her merhalede derdin aldığı yeni biçimi buraya not et.",
    },
    characters: {
      name: "Karakterler",
      text: "Kılavuz, yol arkadaşları ve yolcunun karşısına çıkanlar. Her biri için: ne istiyor, yolcuya ne veriyor, ondan ne alıyor, nasıl konuşuyor?",
    },
    places: {
      name: "Mekânlar",
      text: "Ocak (başlangıç yeri), yol ve varılan yer. Her mekân için bir koku, bir ses, bir renk yaz; okur mekânı duyularıyla hatırlar.",
    },
    symbols: {
      name: "Simgeler",
      text: "Yolculuk boyunca tekrar eden nesneler, imgeler ve anlamları: bir anahtar, bir yol, bir ocak ateşi. Yolcu hangi simgeyi yanında taşıyor, dönüşte o simge neye dönüşüyor?",
    },
    timeline: {
      name: "Zaman çizelgesi",
      text: "Olayların sırası, tarihleri ve kaç gün ya da yıl sürdüğü. Tutarlılık için her bölümden sonra güncelle.",
    },
  },
  "roman-uc-perde": {
    characters: {
      name: "Karakterler",
      text: "Her karakter için: ne istiyor, neden istiyor, önünde ne var? Görünüşünden çok konuşma biçimini not et.",
    },
    places: {
      name: "Mekânlar",
      text: "Hikâyenin geçtiği yerler ve her birinde akılda kalacak bir ayrıntı.",
    },
  },
  "ders-kitabi": {
    student: {
      name: "Öğrenci",
      text: "Kitabı kim okuyacak? Yaşı, sınıfı, konu hakkında önceden ne bildiği. Her ünitede bu öğrenciyi düşünerek yaz.",
    },
    curriculum: {
      name: "Müfredat",
      text: "Kitabın karşıladığı program ve kazanımlar listesi. Hangi ünite hangi kazanımı karşılıyor, buraya işaretle.",
    },
    terms: {
      name: "Terimler",
      text: "Sözlüğe girecek terimleri yazdıkça buraya ekle; tanımı tek cümle olsun.",
    },
    pictures: {
      name: "Görseller",
      text: "Gereken resim, şema ve tabloların listesi: hangi sayfada, ne anlatacak, kaynağı ne?",
    },
  },
  rehber: {
    reader: {
      name: "Okur",
      text: "Bu kitabı kim, hangi sorunla eline alıyor? Onun bir gününü tek paragrafta anlat.",
    },
    examples: {
      name: "Örnekler ve hikâyeler",
      text: "Yöntemi canlandıracak gerçek örnekler, kısa hikâyeler ve alıntılar. Her birinin hangi bölüme gideceğini not et.",
    },
    sources: {
      name: "Kaynaklar",
      text: "Dayandığın kitaplar, araştırmalar ve görüştüğün kişiler. Künyeyi baştan tam yaz.",
    },
  },
  makale: {
    question: {
      name: "Araştırma sorusu",
      text: "Makalenin cevapladığı tek soru ve hipotez. Her bölümü yazarken bu soruya dönüp bak.",
    },
    reading: {
      name: "Okuma notları",
      text: "Okuduğun her kaynak için: künye, ana iddia, senin çalışmanla ilişkisi ve alıntılar (sayfa numarasıyla).",
    },
    data: {
      name: "Veri ve yöntem",
      text: "Veri nereden geldi, nasıl toplandı, hangi araçlarla çözümlendi? Tekrarlanabilir olacak kadar ayrıntı.",
    },
    journal: {
      name: "Dergi ve biçim",
      text: "Hedef dergi, kelime sınırı, atıf biçimi ve teslim tarihi.",
    },
  },
  "sample:bavul": {
    characters: {
      name: "Karakterler",
      text: "Öyküdeki her karakter için: ne istiyor, neyi saklıyor, nasıl konuşuyor?",
    },
    places: {
      name: "Mekânlar",
      text: "Öykünün geçtiği yerler ve her birinde akılda kalan bir ayrıntı: bir koku, bir ses, bir eşya.",
    },
    symbols: {
      name: "Simgeler",
      text: "Öyküde tekrar eden nesneler ve anlamları. Bavul neyi taşıyor?",
    },
  },
  "sample:mercedes": {
    characters: {
      name: "Karakterler",
      text: "Öyküdeki her karakter için: hayali ne, ona ulaşmak için neyi feda ediyor?",
    },
    places: {
      name: "Mekânlar",
      text: "Mahalle, iş yeri, yol. Her mekânın karaktere ne hissettirdiğini yaz.",
    },
    timeline: {
      name: "Zaman çizelgesi",
      text: "Çocukluktan bugüne olayların sırası ve aradan geçen yıllar.",
    },
  },
  novella: {
    characters: {
      name: "Karakterler",
      text: "Kısa anlatıda az karakter: her birinin hikâyedeki tek görevi ne?",
    },
  },
};
